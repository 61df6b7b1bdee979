// Build tool: packs every file of the interface's build folder into a C++ source
// holding the Brotli-compressed asset table and the content-security-policy hashes.
// Usage: qv_pack_assets <dist folder> <output .cc>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <brotli/encode.h>
#include <sodium.h>

namespace fs = std::filesystem;

namespace {

struct PackedFile {
  std::string key;
  std::string bytes;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (!in && !in.eof()) throw std::runtime_error("no se pudo leer " + path.string());
  return buffer.str();
}

std::string compress(const std::string& bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(11, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("Brotli no pudo comprimir un recurso");
  }
  out.resize(size);
  return out;
}

// "'sha256-" + Base64(SHA-256(text)) + "'"
std::string policy_hash(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + base64 + "'";
}

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct ScriptElement {
  std::string open_tag;
  std::string text;
};

// The script elements of an HTML page, with their opening tag and their text.
std::vector<ScriptElement> script_elements(const std::string& html) {
  std::vector<ScriptElement> scripts;
  const std::string lowered = lower(html);
  std::size_t pos = 0;
  while ((pos = lowered.find("<script", pos)) != std::string::npos) {
    std::size_t tag_end = lowered.find('>', pos);
    if (tag_end == std::string::npos) break;
    std::size_t close = lowered.find("</script", tag_end + 1);
    if (close == std::string::npos) break;
    scripts.push_back({html.substr(pos, tag_end + 1 - pos), html.substr(tag_end + 1, close - tag_end - 1)});
    pos = close + 1;
  }
  return scripts;
}

// The src="..." of an opening script tag, as an asset key, or empty.
std::string script_source_key(const std::string& open_tag) {
  const std::string lowered = lower(open_tag);
  std::size_t at = lowered.find("src=");
  if (at == std::string::npos) return {};
  at += 4;
  char quote = open_tag[at];
  std::size_t end;
  if (quote == '"' || quote == '\'') {
    end = open_tag.find(quote, ++at);
  } else {
    end = open_tag.find_first_of(" >", at);
  }
  std::string src = open_tag.substr(at, end == std::string::npos ? std::string::npos : end - at);
  if (src.starts_with("./")) src = src.substr(1);
  if (!src.starts_with("/")) src = "/" + src;
  return src;
}

std::string cpp_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void write_bytes(std::ostream& out, const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
    if (i % 32 == 31) out << '\n';
  }
}

int run(const fs::path& dist, const fs::path& output) {
  if (!fs::is_regular_file(dist / "index.html")) {
    std::cerr << "qv_pack_assets: falta " << (dist / "index.html").string()
              << " (construya la interfaz con `npm run build`)\n";
    return 1;
  }
  std::vector<PackedFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    files.push_back({"/" + fs::relative(entry.path(), dist).generic_string(), read_file(entry.path())});
  }
  std::ranges::sort(files, {}, &PackedFile::key);

  // Script files: the pages' own module scripts first (in page order), then the others by key.
  std::vector<std::string> main_scripts;
  std::map<std::string, std::vector<std::string>> page_hashes;
  for (const PackedFile& file : files) {
    if (!file.key.ends_with(".html")) continue;
    for (const ScriptElement& script : script_elements(file.bytes)) {
      page_hashes[file.key].push_back(policy_hash(script.text));
      std::string src = script_source_key(script.open_tag);
      if (!src.empty() && std::ranges::find(main_scripts, src) == main_scripts.end()) main_scripts.push_back(src);
    }
  }
  std::vector<std::string> script_hashes;
  auto add_hash = [&](const std::string& key) {
    auto it = std::ranges::find(files, key, &PackedFile::key);
    if (it != files.end()) script_hashes.push_back(policy_hash(it->bytes));
  };
  for (const std::string& key : main_scripts) add_hash(key);
  for (const PackedFile& file : files) {
    if (file.key.ends_with(".js") && std::ranges::find(main_scripts, file.key) == main_scripts.end()) {
      add_hash(file.key);
    }
  }

  std::ostringstream out;
  out << "// Generated by qv_pack_assets from the interface's build. Do not edit.\n"
      << "#include \"asset_table.h\"\n\nnamespace qv::assets {\nnamespace {\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "// " << files[i].key << " (" << files[i].bytes.size() << " bytes)\n"
        << "const unsigned char kData" << i << "[] = {\n";
    write_bytes(out, compress(files[i].bytes));
    out << "};\n\n";
  }
  out << "constexpr Asset kAssets[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "    {" << cpp_string(files[i].key) << ", kData" << i << ", sizeof kData" << i << "},\n";
  }
  out << "};\n\nconstexpr std::string_view kScriptHashes[] = {\n";
  for (const std::string& hash : script_hashes) out << "    " << cpp_string(hash) << ",\n";
  if (script_hashes.empty()) out << "    \"\",\n";
  out << "};\n\n";
  std::size_t page_index = 0;
  for (const auto& [key, hashes] : page_hashes) {
    out << "constexpr std::string_view kPage" << page_index++ << "[] = {";
    for (const std::string& hash : hashes) out << cpp_string(hash) << ", ";
    out << "};\n";
  }
  out << "\nconstexpr PageHashes kPages[] = {\n";
  page_index = 0;
  for (const auto& [key, hashes] : page_hashes) out << "    {" << cpp_string(key) << ", kPage" << page_index++ << "},\n";
  if (page_hashes.empty()) out << "    {\"\", {}},\n";
  out << "};\n\n}  // namespace\n\nconst AssetTable& embedded_assets() {\n"
      << "  static constexpr AssetTable kTable{kAssets, std::span(kScriptHashes, " << script_hashes.size()
      << "), std::span(kPages, " << page_hashes.size() << ")};\n  return kTable;\n}\n\n}  // namespace qv::assets\n";

  // Write only when the text changed, so that an unchanged build recompiles nothing.
  std::string text = out.str();
  if (fs::exists(output) && read_file(output) == text) return 0;
  fs::path temp = output;
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) throw std::runtime_error("no se pudo escribir " + temp.string());
  }
  fs::rename(temp, output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "uso: qv_pack_assets <carpeta dist> <salida.cc>\n";
    return 2;
  }
  if (sodium_init() < 0) {
    std::cerr << "qv_pack_assets: libsodium no se pudo iniciar\n";
    return 1;
  }
  try {
    return run(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "qv_pack_assets: " << e.what() << '\n';
    return 1;
  }
}

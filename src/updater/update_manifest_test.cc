/*
 * Tests the manifest reader with tables of JSON texts, without files or network. One table holds
 * accepted manifests in both layouts and compares the fields that were read; the other holds
 * refused ones and looks for a distinctive part of the Spanish error. Since the reader stops at
 * its first problem, each refused text is valid up to the point that its case is meant to reach.
 */
#include "update_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::updater {
namespace {

constexpr const char* kPlatform = "linux-x86_64";

TEST(UpdateManifest, ReadsBothLayouts) {
  struct Case {
    const char* name;
    std::string json;
    const char* version;
    const char* notes;
    const char* date;
    const char* url;
    bool elevated;
  };
  // The cases cover the choice between the two layouts and between "version" and "name", and the
  // defaults: absent or null texts become empty and the elevated flag becomes false. The uppercase
  // scheme must be accepted and come back unchanged, because the reader compares it without regard
  // to case but stores the address as written.
  const std::vector<Case> cases = {
      {"platforms object",
       R"({"version":"1.0.4","notes":"Arreglos","pub_date":"2026-12-01T10:00:00Z","platforms":{
           "windows-x86_64":{"url":"https://u.example/w.exe","signature":"sw"},
           "linux-x86_64":{"url":"https://u.example/l","signature":"sl","with_elevated_task":true}}})",
       "1.0.4", "Arreglos", "2026-12-01T10:00:00Z", "https://u.example/l", true},
      {"entry at top level, name for version",
       R"({"name":"2.0.0-rc.1","url":"HTTPS://u.example/p","signature":"s"})", "2.0.0-rc.1", "", "",
       "HTTPS://u.example/p", false},
      {"version wins over name; nulls are absent",
       R"({"version":"1.1.0","name":"9.9.9","notes":null,"pub_date":null,"url":"https://u/p","signature":"s",
           "with_elevated_task":null,"extra":[1,2]})",
       "1.1.0", "", "", "https://u/p", false},
  };
  for (const auto& c : cases) {
    auto release = read_manifest(c.json, kPlatform);
    // The error text is streamed only when the assertion fails, which is when the result holds an
    // error to read. Stopping here also keeps the checks below from using a missing release.
    ASSERT_TRUE(release.has_value()) << c.name << ": " << release.error();
    EXPECT_EQ(release->version_text, c.version) << c.name;
    EXPECT_EQ(release->notes, c.notes) << c.name;
    EXPECT_EQ(release->pub_date, c.date) << c.name;
    EXPECT_EQ(release->entry.url, c.url) << c.name;
    EXPECT_EQ(release->entry.with_elevated_task, c.elevated) << c.name;
  }
}

TEST(UpdateManifest, RefusesBadManifestsWithClearText) {
  struct Case {
    std::string json;
    const char* expected_text;
  };
  // One hundred nested arrays are well-formed JSON, so only the depth limit can explain the
  // refusal. Without that limit the text would fail later, as something other than an object.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // The order of the reader's checks shows in these cases: a wrong version is reported before the
  // notes, the notes before the package entry, and the address before an empty signature. In the
  // oversized case the notes alone fill the limit, so the surrounding JSON pushes the text over
  // it. The last case holds a byte that is not valid UTF-8, which the JSON parser refuses.
  const std::vector<Case> cases = {
      {"esto no es JSON", "no es JSON válido"},
      {"", "no es JSON válido"},
      {"[1,2]", "no es un objeto JSON"},
      {"{\"version\":\"1.0.4\",\"url\":\"https://u/p\",\"signature\":\"s\"} trailing", "no es JSON válido"},
      {deep, "anidamiento demasiado profundo"},
      {R"({"url":"https://u/p","signature":"s"})", "falta «version»"},
      {R"({"version":104,"url":"https://u/p","signature":"s"})", "«version» no es un texto"},
      {R"({"version":"v1.0.4","url":"https://u/p","signature":"s"})", "«v1.0.4» no es una versión semántica"},
      {R"({"version":"1.0","url":"https://u/p","signature":"s"})", "no es una versión semántica"},
      {R"({"version":"1.0.4","notes":5,"url":"https://u/p","signature":"s"})", "«notes» no es un texto"},
      {R"({"version":"1.0.4","pub_date":[],"url":"https://u/p","signature":"s"})", "«pub_date» no es un texto"},
      {R"({"version":"1.0.4","platforms":{"windows-x86_64":{"url":"https://u/p","signature":"s"}}})",
       "no tiene paquete para la plataforma linux-x86_64"},
      {R"({"version":"1.0.4","platforms":{"linux-x86_64":"https://u/p"}})", "no tiene paquete para la plataforma"},
      {R"({"version":"1.0.4","platforms":[]})", "«platforms» no es un objeto"},
      {R"({"version":"1.0.4"})", "no tiene paquete para la plataforma linux-x86_64"},
      {R"({"version":"1.0.4","url":"http://u/p","signature":"s"})", "no es HTTPS: http://u/p"},
      {R"({"version":"1.0.4","url":"file:///etc/passwd","signature":"s"})", "no es HTTPS"},
      {R"({"version":"1.0.4","url":"https:///p","signature":"s"})", "no es HTTPS"},
      {R"({"version":"1.0.4","url":"https://u/p q","signature":"s"})", "no es HTTPS"},
      {R"({"version":"1.0.4","url":7,"signature":"s"})", "«url» no es un texto"},
      {R"({"version":"1.0.4","url":"https://u/p","signature":""})", "firma vacía"},
      {R"({"version":"1.0.4","url":"https://u/p","signature":"s","with_elevated_task":"yes"})",
       "«with_elevated_task» no es verdadero o falso"},
      {std::string("{\"version\":\"1.0.4\",\"notes\":\"") + std::string(kManifestLimit, 'x') + "\"}",
       "supera el tamaño máximo de 1 MB"},
      {"{\"version\":\"1.0.4\",\"notes\":\"\xff\",\"url\":\"https://u/p\",\"signature\":\"s\"}", "no es JSON válido"},
  };
  for (const auto& c : cases) {
    auto release = read_manifest(c.json, kPlatform);
    // Only the first 120 characters are printed, as one case is over a megabyte long.
    ASSERT_FALSE(release.has_value()) << c.json.substr(0, 120);
    // A partial match is enough, which leaves the shared opening of the messages out of the table.
    EXPECT_NE(release.error().find(c.expected_text), std::string::npos)
        << c.json.substr(0, 120) << " -> " << release.error();
  }
}

}  // namespace
}  // namespace qv::updater

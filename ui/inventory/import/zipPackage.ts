// Checks an Office Open XML package (a ZIP file) before the spreadsheet library opens it: the
// library's own decompressor can run without end on damaged data, so every member is first
// decompressed here, by the platform's decompressor, and must give exactly its recorded size and
// checksum. The package's whole unpacked size is bounded, so a tiny file cannot unpack into gigabytes.

/** The most a workbook may unpack to: far above a sheet of 100,000 rows. */
export const MAX_UNPACKED_BYTES = 512 * 1024 * 1024;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(chunks: Uint8Array[]): number {
  let crc = 0xffffffff;
  for (const chunk of chunks) for (const byte of chunk) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

interface Member {
  method: number;
  crc: number;
  packedSize: number;
  size: number;
  headerOffset: number;
}

/** The central directory's members, or null when it cannot be read whole. */
function readDirectory(bytes: Uint8Array): Member[] | null {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const lowest = Math.max(0, bytes.length - 22 - 0xffff);
  let end = -1;
  for (let at = bytes.length - 22; at >= lowest; at--) {
    if (view.getUint32(at, true) === 0x06054b50) {
      end = at;
      break;
    }
  }
  if (end < 0) return null;
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  if (count === 0xffff || at === 0xffffffff) return null;
  const members: Member[] = [];
  for (let i = 0; i < count; i++) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) return null;
    const member: Member = {
      method: view.getUint16(at + 10, true),
      crc: view.getUint32(at + 16, true),
      packedSize: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      headerOffset: view.getUint32(at + 42, true),
    };
    if (member.packedSize === 0xffffffff || member.size === 0xffffffff) return null;
    members.push(member);
    at += 46 + view.getUint16(at + 28, true) + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return members;
}

async function unpack(packed: Uint8Array, limit: number): Promise<Uint8Array[] | null> {
  const reader = new Blob([packed as BlobPart]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks: Uint8Array[] = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return chunks;
      total += value.length;
      if (total > limit) {
        await reader.cancel();
        return null;
      }
      chunks.push(value);
    }
  } catch {
    return null;
  }
}

/** Whether every member of the package unpacks to its recorded size and checksum, within the bound. */
export async function isSoundZipPackage(bytes: Uint8Array): Promise<boolean> {
  const members = readDirectory(bytes);
  if (!members || members.length === 0) return false;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let unpacked = 0;
  for (const member of members) {
    unpacked += member.size;
    if (unpacked > MAX_UNPACKED_BYTES) return false;
    const local = member.headerOffset;
    if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) return false;
    const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    const packed = bytes.subarray(start, start + member.packedSize);
    if (packed.length !== member.packedSize) return false;
    let content: Uint8Array[] | null;
    if (member.method === 0) content = [packed];
    else if (member.method === 8) content = await unpack(packed, member.size);
    else return false;
    if (!content || content.reduce((n, chunk) => n + chunk.length, 0) !== member.size || crc32(content) !== member.crc) return false;
  }
  return true;
}

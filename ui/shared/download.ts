// Hands a file to the browser's download (inside the host, to its download handling): a
// temporary object address, a hidden link that is clicked and removed, the address released.
// Where the page offers no object addresses nothing is downloaded.
export function offerDownload(blob: Blob, fileName: string): void {
  if (typeof URL === 'undefined' || typeof URL.createObjectURL !== 'function') return;
  const address = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = address;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  // Released a while after the click, once the download has surely read the data.
  setTimeout(() => URL.revokeObjectURL(address), 30_000);
}

// Reads an import file off the page's thread, so a large file never freezes the screen.
// Messages out: {type: 'ready'} once running, {type: 'progress', phase, fraction} now and then,
// {type: 'result', result} at the end. Message in: the File to read.
import { readImportFile, type ImportPhase } from './importFile';

const scope = self as unknown as { postMessage(message: unknown): void; onmessage: ((event: MessageEvent<File>) => void) | null };

scope.onmessage = async (event) => {
  let last = '';
  const result = await readImportFile(event.data, (phase: ImportPhase, fraction: number) => {
    const step = `${phase}:${Math.floor(fraction * 100)}`;
    if (step === last) return;
    last = step;
    scope.postMessage({ type: 'progress', phase, fraction });
  });
  scope.postMessage({ type: 'result', result });
};
scope.postMessage({ type: 'ready' });

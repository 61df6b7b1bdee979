// Runs one command next to a private cupsd (lib/privateCups.mjs), then stops it.
//
//   node with_cupsd.mjs [--default QUEUE] [--no-queues] -- <program> [args...]
//
// The command gets CUPS_SERVER, QV_RECEIVED_DIR and QV_CUPS_DEFAULT (empty for none);
// its exit code is this script's.
import { spawn } from 'node:child_process';
import { startPrivateCups } from './lib/privateCups.mjs';

const argv = process.argv.slice(2);
const split = argv.indexOf('--');
if (split < 0 || split === argv.length - 1) {
  console.error('uso: with_cupsd.mjs [--default COLA] [--no-queues] -- programa [argumentos]');
  process.exit(2);
}
const options = argv.slice(0, split);
const command = argv.slice(split + 1);
const at = options.indexOf('--default');

let cups;
try {
  cups = await startPrivateCups({
    defaultQueue: at >= 0 ? options[at + 1] ?? '' : '',
    queues: !options.includes('--no-queues'),
  });
} catch (e) {
  console.error(e.message);
  process.exit(1);
}
const child = spawn(command[0], command.slice(1), { env: cups.env, stdio: 'inherit' });
for (const s of ['SIGINT', 'SIGTERM']) process.on(s, () => child.kill(s));
const code = await new Promise((r) => child.on('exit', (c, signal) => r(signal ? 1 : c ?? 1)));
await cups.stop();
process.exit(code);

// Reads a backup file piece by piece, so a restore never holds the whole file: the head (every
// key before the list of table entries) first, then each table's rows in small batches, then what
// follows them. Only the backup's own structure is read by hand; every other value (a row, a table
// list, a name) is handed whole to JSON.parse. Text that is not JSON, or that ends early, fails
// with MSG_NOT_JSON wherever it is met.
//
// Reading is synchronous over the text read so far: `step` either makes progress or throws
// NEED_MORE, leaving everything as it was before the step; the caller then awaits `readMore` and
// steps again. So a restore inside a database transaction has only one kind of wait of its own.
import { BackupRefusal, holdsForbiddenKey, MSG_DAMAGED_TABLE_LIST, MSG_FORBIDDEN_KEY, MSG_NOT_JSON, msgDamagedRows } from './backupChecks';

/** Bytes read from the file at a time. */
export const READ_CHUNK_BYTES = 4 * 1024 * 1024;

/** Thrown by `step` when the text read so far ends inside the piece it was reading. */
export const NEED_MORE = Symbol('need more of the file');

type JsonObject = Record<string, unknown>;

/** A table entry as far as it was read when its rows begin. */
export interface EntryHead {
  tableName: string;
  inbound?: unknown;
}

export type BackupPiece =
  /** The file up to its list of entries (`entriesFollow`), or the whole file when it has none there. */
  | { kind: 'head'; head: unknown; entriesFollow: boolean }
  | { kind: 'rows'; entry: EntryHead; rows: unknown[] }
  | { kind: 'end' };

const FORBIDDEN_KEYS = new Set(['__proto__', 'constructor', 'prototype']);
const VALUE_START = /[-0-9"{[tfn]/;
const notJson = () => new BackupRefusal(MSG_NOT_JSON);

function skipBlanks(text: string, from: number): number {
  let at = from;
  for (let code = text.charCodeAt(at); code === 32 || code === 10 || code === 13 || code === 9; code = text.charCodeAt(at)) at += 1;
  return at;
}

/** Where a string that opens at `open` ends (just past its closing quote), or -1 when the text ends first. */
function stringEnd(text: string, open: number): number {
  let from = open + 1;
  for (;;) {
    const quote = text.indexOf('"', from);
    if (quote < 0) return -1;
    let backslashes = 0;
    while (text.charCodeAt(quote - 1 - backslashes) === 92) backslashes += 1;
    if (backslashes % 2 === 0) return quote + 1;
    from = quote + 1;
  }
}

/**
 * Where the JSON value that starts at `start` ends, or -1 when the text ends first (`final`: the
 * text is the whole rest of the file, so a number or word running to its end is complete).
 * Brackets are only counted: a value whose brackets do not match is caught by JSON.parse.
 */
export function valueEnd(text: string, start: number, final: boolean): number {
  let depth = 0;
  for (let at = start; at < text.length;) {
    const code = text.charCodeAt(at);
    if (code === 34) {
      at = stringEnd(text, at);
      if (at < 0) return -1;
      if (depth === 0) return at;
      continue;
    }
    if (code === 123 || code === 91) depth += 1;
    else if (code === 125 || code === 93) {
      depth -= 1;
      if (depth === 0) return at + 1;
      if (depth < 0) return at;
    } else if (depth === 0 && (code === 44 || code === 32 || code === 10 || code === 13 || code === 9)) return at;
    at += 1;
  }
  return final && depth === 0 ? text.length : -1;
}

function parsed(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    throw notJson();
  }
}

/** An open object or list of the backup's structure. */
interface Frame {
  kind: 'file' | 'data' | 'entries' | 'entry' | 'rows';
  /** The members read so far (objects only). */
  members: JsonObject;
  /** Nothing read inside it yet. */
  first: boolean;
  /** A member or element was just read: a "," or the closing bracket comes next. */
  afterValue: boolean;
  /** The entry's head, once its rows began (entries only). */
  rows?: EntryHead;
}

const frame = (kind: Frame['kind']): Frame => ({ kind, members: {}, first: true, afterValue: false });

export class BackupReader {
  private text = '';
  private at = 0;
  private bytesRead = 0;
  private readonly decoder = new TextDecoder();
  private readonly stack: Frame[] = [];
  private started = false;
  private headGiven = false;
  private fileMembers: JsonObject = {};

  constructor(
    private readonly file: Blob,
    private readonly chunkBytes = READ_CHUNK_BYTES,
  ) {}

  private get ended(): boolean {
    return this.bytesRead >= this.file.size;
  }

  /** Reads the next chunk of the file onto the text not yet stepped over. */
  async readMore(): Promise<void> {
    if (this.ended) return;
    const end = Math.min(this.file.size, this.bytesRead + this.chunkBytes);
    const bytes = await this.file.slice(this.bytesRead, end).arrayBuffer();
    this.bytesRead = end;
    this.text = this.text.slice(this.at) + this.decoder.decode(bytes, { stream: !this.ended });
    this.at = 0;
  }

  /** Reads on to the next piece of the file, at most `size` rows at a time; throws NEED_MORE when the text read so far ends first. */
  step(size: number): BackupPiece | null {
    const checkpoint = this.at;
    try {
      return this.advance(size);
    } catch (error) {
      if (error === NEED_MORE) this.at = checkpoint;
      throw error;
    }
  }

  /** The next character that is not blank, not taken ('' at the end of the file). */
  private peek(): string {
    this.at = skipBlanks(this.text, this.at);
    if (this.at < this.text.length) return this.text[this.at];
    if (!this.ended) throw NEED_MORE;
    return '';
  }

  private take(char: string): void {
    if (this.peek() !== char) throw notJson();
    this.at += 1;
  }

  /** The whole next value, parsed, with no key anywhere in it that could reach an object's prototype. */
  private value(): unknown {
    if (!VALUE_START.test(this.peek())) throw notJson();
    const end = valueEnd(this.text, this.at, this.ended);
    if (end < 0) {
      if (this.ended) throw notJson();
      throw NEED_MORE;
    }
    const value = parsed(this.text.slice(this.at, end));
    if (holdsForbiddenKey(value)) throw new BackupRefusal(MSG_FORBIDDEN_KEY);
    this.at = end;
    return value;
  }

  /** The next member's key, with its ":" taken. */
  private key(): string {
    if (this.peek() !== '"') throw notJson();
    const key = this.value() as string;
    if (FORBIDDEN_KEYS.has(key)) throw new BackupRefusal(MSG_FORBIDDEN_KEY);
    this.take(':');
    return key;
  }

  /** One move through the file: a piece, or null when only the position moved. Changes nothing before its last read. */
  private advance(size: number): BackupPiece | null {
    const open = this.stack.at(-1);
    if (!open) return this.outside();
    if (open.kind === 'rows') return this.rows(open, size);
    if (open.first || open.afterValue) {
      const char = this.peek();
      if (char === (open.kind === 'entries' ? ']' : '}')) {
        this.at += 1;
        return this.closed(open);
      }
      if (open.afterValue) {
        if (char !== ',') throw notJson();
        this.at += 1;
        open.afterValue = false;
        open.first = false;
        return null;
      }
    }
    return open.kind === 'entries' ? this.entry(open) : this.member(open);
  }

  /** Before the file's first value, or after it. */
  private outside(): BackupPiece | null {
    if (this.started) {
      if (this.peek() !== '') throw notJson();
      return { kind: 'end' };
    }
    if (this.peek() === '{') {
      this.at += 1;
      this.started = true;
      const file = frame('file');
      this.fileMembers = file.members;
      this.stack.push(file);
      return null;
    }
    const whole = this.value();
    this.started = true;
    this.headGiven = true;
    return { kind: 'head', head: whole, entriesFollow: false };
  }

  /** The next member of an object of the structure, or the opening of one of its inner parts. */
  private member(open: Frame): BackupPiece | null {
    const key = this.key();
    const inner = { file: ['data', '{', 'data'], data: ['data', '[', 'entries'], entry: ['rows', '[', 'rows'] }[open.kind as 'file' | 'data' | 'entry'];
    if (key === inner[0] && this.peek() === inner[1]) {
      this.at += 1;
      const part = frame(inner[2] as Frame['kind']);
      if (part.kind === 'rows') {
        if (typeof open.members.tableName !== 'string') throw new BackupRefusal(MSG_DAMAGED_TABLE_LIST);
        open.rows = { tableName: open.members.tableName, inbound: open.members.inbound };
        part.rows = open.rows;
      }
      if (part.kind === 'data') open.members.data = part.members;
      this.stack.push(part);
      if (part.kind === 'entries') return this.head(true);
      return null;
    }
    const value = this.value();
    open.members[key] = value;
    open.afterValue = true;
    return null;
  }

  /** The next table entry of the list, opened. */
  private entry(open: Frame): BackupPiece | null {
    if (this.peek() !== '{') {
      this.value();
      throw new BackupRefusal(MSG_DAMAGED_TABLE_LIST);
    }
    this.at += 1;
    open.first = false;
    open.afterValue = true;
    this.stack.push(frame('entry'));
    return null;
  }

  /** The file's head, given once: when its entries begin, or when the file closes without them. */
  private head(entriesFollow: boolean): BackupPiece | null {
    if (this.headGiven) return null;
    this.headGiven = true;
    return { kind: 'head', head: this.fileMembers, entriesFollow };
  }

  private closed(open: Frame): BackupPiece | null {
    this.stack.pop();
    const outer = this.stack.at(-1);
    if (outer) outer.afterValue = true;
    if (open.kind === 'entry') {
      if (typeof open.members.tableName !== 'string') throw new BackupRefusal(MSG_DAMAGED_TABLE_LIST);
      if (!open.rows) throw new BackupRefusal(msgDamagedRows(open.members.tableName));
    }
    return open.kind === 'file' ? this.head(false) : null;
  }

  /** The next rows of a list of rows: at most `size`, as many as the text read so far holds. */
  private rows(open: Frame, size: number): BackupPiece | null {
    const char = this.peek();
    if (char === ']') {
      this.at += 1;
      return this.closed(open);
    }
    let start = this.at;
    if (open.afterValue) {
      if (char !== ',') throw notJson();
      start = skipBlanks(this.text, start + 1);
      if (start >= this.text.length) {
        if (this.ended) throw notJson();
        throw NEED_MORE;
      }
    }
    const text = this.text;
    if (!VALUE_START.test(text[start])) throw notJson();
    let last = valueEnd(text, start, this.ended);
    if (last < 0) {
      if (this.ended) throw notJson();
      throw NEED_MORE;
    }
    for (let count = 1; count < size; count += 1) {
      let at = skipBlanks(text, last);
      if (text.charCodeAt(at) !== 44) break;
      at = skipBlanks(text, at + 1);
      if (at >= text.length || !VALUE_START.test(text[at])) break;
      const end = valueEnd(text, at, this.ended);
      if (end < 0) break;
      last = end;
    }
    const rows = parsed(`[${text.slice(start, last)}]`) as unknown[];
    this.at = last;
    open.afterValue = true;
    return { kind: 'rows', entry: open.rows!, rows };
  }
}

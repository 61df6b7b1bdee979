// Removing the queue entries that an exchange delivered, and nothing else.
//
// Queue ids usually only grow, so the sent entries are one unbroken key range and a single
// range delete removes them at raw IndexedDB speed. But an entry with a lower id can appear
// while the exchange runs (a restore writes a backup's queue with the ids it had), and such
// an entry was never sent. So the range is only deleted whole when its keys are exactly the
// sent ones; otherwise the sent ids are deleted one by one. Both happen in one transaction.
import type { OfflineDB } from './db';

/** Deletes exactly the entries with these queue ids, given in ascending order. */
export async function deleteSentEntries(db: OfflineDB, sentIds: readonly number[]): Promise<void> {
  if (sentIds.length === 0) return;
  const queue = db.sync_queue;
  const sentRange = () => queue.where(':id').between(sentIds[0], sentIds[sentIds.length - 1], true, true);
  await db.transaction('rw', queue, async () => {
    const inRange = await sentRange().primaryKeys();
    if (sameIds(inRange, sentIds)) await sentRange().delete();
    else await queue.bulkDelete([...sentIds]);
  });
}

function sameIds(found: readonly number[], sent: readonly number[]): boolean {
  return found.length === sent.length && found.every((id, index) => id === sent[index]);
}

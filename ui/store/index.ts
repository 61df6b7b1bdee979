// The data store's public surface.
export * from './types';
export { OfflineDB, offlineDb, DATABASE_NAME } from './db';
export * from './ids';
export * from './defaults';
export { PLACEHOLDER_PINS, isPlaceholderPin } from './placeholderPins';
export * from './settingsMirror';
export { catalogLoaded, seedLocalDatabase, startWaitingCatalogLoad } from './seed';
export { SyncManager, syncManager, SYNC_API_BASE, MSG_SYNC_OFFLINE, MSG_SYNC_RUNNING } from './sync';
export type { SyncListener, SyncManagerOptions, PushPullRequest, SyncMutation } from './sync';
export { saveSynced, saveSyncedBuilt } from './saveSynced';
export type { SyncedChange } from './saveSynced';

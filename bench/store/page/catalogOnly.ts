// The catalogue alone, as its own chunk, to measure its size and evaluation time.
export { DEVICE_CATALOG } from '../../../ui/store/catalog/index';

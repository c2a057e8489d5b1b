// The picture, which imports the reader's layer.
import { PAGE_WIDTH } from './facts.js';
import { placeLayer } from './reader.js';
export const view = { w: PAGE_WIDTH };
export function place() { placeLayer(); }

// The entry, which imports from below only.
import { run } from './bridge.js';
import {
  current,
} from './state.js';
export function start() { return run() || current; }

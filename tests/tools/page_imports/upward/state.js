// The state, which reaches up to the entry: the breach the check must name.
import { start } from './boot.js';
export let current = null;
export function restart() { start(); }

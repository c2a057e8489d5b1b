// The bridge, which imports from below only.
import { current } from './state.js';
export const run = () => current;

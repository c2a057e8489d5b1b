// The reader's layer, which imports the input.
import { focus } from './input.js';
export function placeLayer() { focus(); }

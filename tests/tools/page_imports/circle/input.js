// The input, which imports the picture: the circle picture, reader, input.
import { view } from './picture.js';
export function focus() { return view.w; }

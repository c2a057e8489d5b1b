// The script in the page's head, written into index.html by the build: the program's bytes and the lock asked for as the page is read, for the page's script to take (boot.js).
import { askLock, requestProgram } from './first_asks.js';

if (window.fetch && typeof WebAssembly === 'object') window.kvelinProgramRequest = requestProgram();
if (navigator.locks && navigator.locks.request) window.kvelinFirstLock = askLock(navigator.locks);

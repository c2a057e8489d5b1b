// The page's script modules as the build lays them out, with the facts it writes beside them: KVELIN_PAGE_MODULES (CTest sets it), or build/page.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageModules = process.env.KVELIN_PAGE_MODULES || path.resolve(here, '../../../../build/page');

// The module NAME of the page (zip.js), imported.
export function pageModule(name) {
  return import(pathToFileURL(path.join(pageModules, name)).href);
}

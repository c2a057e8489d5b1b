// Minifies the linked kvelin.js in place (the module's glue and the page's script after it):
// node minify_js.cjs FILE. Names inside functions are shortened and comments and blanks go;
// the globals (createKvelin) and every property name stay, as the page and its tests use them.
// Debian's terser (node-terser) lives outside node's usual paths.
const fs = require('fs');
let terser;
try {
  terser = require(require.resolve('terser', { paths: [...(process.env.NODE_PATH || '').split(':'), '/usr/share/nodejs'] }));
} catch (e) {
  console.error('minify_js: terser is missing (tools/install-deps.sh installs node-terser)');
  process.exit(1);
}
const file = process.argv[2];
const source = fs.readFileSync(file, 'utf8');
terser.minify(source, { ecma: 2020, compress: { passes: 2 }, mangle: true, toplevel: false, format: { comments: false } })
  .then((result) => {
    fs.writeFileSync(file + '.part', result.code);
    fs.renameSync(file + '.part', file);
  }, (e) => {
    console.error(`minify_js: ${file}: ${e.message}`);
    process.exit(1);
  });

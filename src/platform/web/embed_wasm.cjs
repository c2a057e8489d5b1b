// Writes a small WebAssembly module as a module of the page's script, a constant that the page
// compiles at once: node embed_wasm.cjs MODULE.wasm OUT.js NAME WHAT (WHAT is the constant's comment).
const fs = require('fs');
const [wasm, out, name, what] = process.argv.slice(2);
const bytes = fs.readFileSync(wasm);
if (bytes.length < 8 || bytes.readUInt32LE(0) !== 0x6d736100) {
  console.error(`embed_wasm: ${wasm} is not a WebAssembly module`);
  process.exit(1);
}
const text = `// ${what}\nexport const ${name} = '${bytes.toString('base64')}';\n`;
fs.writeFileSync(out + '.part', text);
fs.renameSync(out + '.part', out);

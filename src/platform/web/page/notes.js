// The page's notes in its bar: the storage that may be cleared, a new build ready, what became of the files.
// A lasting note stays while it holds; the answer to the player's own action (an export, an
// import) goes after a while.
const NOTE_ANSWER_MS = 10000;
const notesLine = document.getElementById('notes');
const notes = [];  // { text, answer, until }, in the order shown
let noteTimer = 0;

function note(answer) {
  const entry = { text: '', answer: answer, until: 0 };
  notes.push(entry);
  return entry;
}

function setNote(entry, text) {
  entry.text = text;
  entry.until = entry.answer && text ? performance.now() + NOTE_ANSWER_MS : 0;
  if (entry.until) {
    clearTimeout(noteTimer);
    noteTimer = setTimeout(showNotes, NOTE_ANSWER_MS + 50);
  }
  showNotes();
}

function showNotes() {
  const now = performance.now();
  for (const n of notes) if (n.until && now >= n.until) n.text = n.until = '';
  const text = notes.map((n) => n.text).filter((t) => t).reverse().join('  ·  ');
  notesLine.textContent = text;
  notesLine.title = text;
  notesLine.hidden = !text;
}

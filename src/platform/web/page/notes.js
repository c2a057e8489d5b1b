// The page's notes in its bar: the storage that may be cleared, a new build ready, what became of the files.
// A lasting note stays while it holds; the answer to the player's own action (an export, an
// import) goes after a while. A note cut short on the bar's row is shown whole above the bar for a
// few seconds when it answers the player, and whenever the notes are pointed at, tapped or focused:
// touch reads every one. On a touch screen the notes wrap, whole, and need none of it.
const NOTE_ANSWER_MS = 10000;
const NOTE_WHOLE_MS = 6000;
const notesLine = document.getElementById('notes');
const noteWhole = document.getElementById('note-whole');
let noteWholeTimer = 0;
const notes = [];  // { text, answer, until }, in the order shown
let noteTimer = 0;

export function note(answer) {
  const entry = { text: '', answer: answer, until: 0 };
  notes.push(entry);
  return entry;
}

export function setNote(entry, text) {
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
  const changed = text !== notesLine.textContent;
  notesLine.textContent = text;
  notesLine.title = text;
  notesLine.hidden = !text;
  // The answer to what the player just did is shown whole unasked; a lasting note when asked for.
  if (!text) hideWholeNote();
  else if (changed && notes.some((n) => n.answer && n.text)) showWholeNote();
}

// The notes whole above the bar, when the bar's row cuts them.
function showWholeNote() {
  clearTimeout(noteWholeTimer);
  if (notesLine.hidden || notesLine.scrollWidth <= notesLine.clientWidth + 1) {
    hideWholeNote();
    return;
  }
  noteWhole.textContent = notesLine.textContent;
  noteWhole.hidden = false;
  noteWholeTimer = setTimeout(hideWholeNote, NOTE_WHOLE_MS);
}
function hideWholeNote() {
  clearTimeout(noteWholeTimer);
  noteWhole.hidden = true;
}
for (const type of ['pointerenter', 'click', 'focus']) notesLine.addEventListener(type, showWholeNote);
notesLine.addEventListener('blur', hideWholeNote);

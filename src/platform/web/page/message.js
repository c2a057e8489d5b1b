// What the page says on the picture's place while there is no picture: loading, or what keeps the game from starting.
const message = document.getElementById('message');
const messageText = document.getElementById('message-text');
export const messageDetail = document.getElementById('message-detail');
const progressBar = document.getElementById('progress');
export const takeOverButton = document.getElementById('takeover');

// What keeps the game from starting, said in words a player knows; what the browser said about
// it goes to the console, for whoever looks there.
export function showMessage(text, detail = '', progress = false) {
  message.hidden = false;
  messageText.textContent = text;
  messageDetail.textContent = detail;
  progressBar.hidden = !progress;
  takeOverButton.hidden = true;
}
// The first picture takes the message's place.
export function hideMessage() { message.hidden = true; }
// How much of the program has come, on the loading bar (SHARE 0 to 1, or null when unknown).
export function showLoadShare(share) { progressBar.value = share; }

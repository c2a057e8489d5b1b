// Installing the page as an app: the "Nainstalovat" button, shown while the browser offers it.
const installButton = document.getElementById('install');
let installOffer = null;

window.addEventListener('beforeinstallprompt', (e) => {
  // The browser's own offer (its address bar's icon) stays; the button is one more way to it.
  e.preventDefault();
  installOffer = e;
  installButton.hidden = false;
});
window.addEventListener('appinstalled', () => {
  installOffer = null;
  installButton.hidden = true;
});
installButton.addEventListener('click', () => {
  if (!installOffer) return;
  const offer = installOffer;
  installOffer = null;
  installButton.hidden = true;
  offer.prompt();
  // Declined, the offer comes again when the browser makes it again.
  offer.userChoice.catch(() => {});
});

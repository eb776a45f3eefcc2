// The page's service worker: keeps this build's files, so a second start needs no network and
// the game can be added to the home screen. web/build.sh writes the version (a digest of the
// files) and the list. A new build is a new worker: it fills its own cache beside the one in
// use and takes over at the next start, once no page of the old build is open; then the old
// cache goes.
const version = '{{{ HOLDVANE_VERSION }}}';
const files = {{{ HOLDVANE_FILES }}};
const cacheName = `holdvane-${version}`;

self.addEventListener('install', (event) => {
  // The first start has just downloaded these: the browser's own cache answers the check.
  event.waitUntil(
    caches.open(cacheName).then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: 'no-cache' })))),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('holdvane-') && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page under any address (its options are in the query) is the one page.
  const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(
    caches
      .open(cacheName)
      .then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
      .then((hit) => hit || fetch(request)),
  );
});

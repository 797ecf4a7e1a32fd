// After one visit the site opens and calculates with no network: the worker
// keeps its files.
if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('sw.js');

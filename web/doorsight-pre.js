// doorsight's start in the page, linked into doorsight.js ahead of the app: the command line from
// the address's query, the persistent data folder on the browser's storage, the log on the console,
// the browser's back button and the device's orientation as the phone's, and the hook a test or the
// page waits on (window.doorsight). The page's loader (index.html) has made Module.

(function () {
  // ?device=<built-in profile> picks the simulated phone and ?config=<code> opens a shared
  // configuration; nothing else reaches the command line
  const query = new URLSearchParams(window.location.search);
  const args = [];
  const device = query.get('device');
  if (device && /^[A-Za-z0-9_-]+$/.test(device)) args.push('--device', device);
  const config = query.get('config');
  if (config && /^[A-Za-z0-9 -]{1,40}$/.test(config)) args.push('--config', config);
  Module.arguments = args;

  if (!Module.canvas) Module.canvas = document.getElementById('canvas');

  // The app's log lines start with their level: errors are console errors, warnings warnings.
  Module.print = (line) => console.log(line);
  Module.printErr = (line) => {
    if (line.startsWith('E ')) console.error(line);
    else if (line.startsWith('W ') || line.startsWith('warning')) console.warn(line);
    else console.log(line);
  };

  function showNote(text, seconds) {
    const note = document.getElementById('note');
    if (!note) return;
    note.textContent = text;
    note.hidden = false;
    if (seconds) setTimeout(() => (note.hidden = true), seconds * 1000);
  }

  // The data folder ($XDG_DATA_HOME/doorsight) lives in memory, mirrored to IndexedDB: loaded
  // before the app starts, copied back after each settings write and when the page is hidden. The
  // screenshots a share takes stay in memory: the browser's share or download has the picture, and
  // kept they would only be read back at every start. Another tab that took over stops the writes.
  const dataRoot = '/data';
  const kept = (path) => !/^\/data\/doorsight\/[^/]*\.png$/.test(path);
  let storage = true;
  const mayWrite = () => storage && (!Module.doorsightMayWrite || Module.doorsightMayWrite());
  let syncing = false, again = false, waiters = [];
  function persist() {
    if (!mayWrite()) {
      waiters.splice(0).forEach((resolve) => resolve(false));
      return;
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    const settled = waiters;
    waiters = [];
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('doorsight: cannot keep the data folder in the browser storage: ' + error);
      settled.forEach((resolve) => resolve(!error));
      if (again || waiters.length) {
        again = false;
        persist();
      }
    });
  }
  Module.doorsightPersist = persist;

  function withoutStorage(why) {
    storage = false;
    console.warn('doorsight: ' + why + '; settings last this visit only');
    showNote('Deze browser bewaart niets van doorsight: je keuzes gelden alleen voor dit bezoek.', 10);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(dataRoot);
    ENV.XDG_DATA_HOME = dataRoot;
    let indexedDb = null;
    try {
      indexedDb = window.indexedDB || null;
    } catch (e) {
      // some browsers throw on access where storage is blocked
    }
    if (!indexedDb) return withoutStorage('this browser has no IndexedDB');
    FS.mount(IDBFS, {}, dataRoot);
    const localSet = IDBFS.getLocalSet, remoteSet = IDBFS.getRemoteSet;
    const only = (set) => {
      for (const path of Object.keys(set.entries)) if (!kept(path)) delete set.entries[path];
      return set;
    };
    // never written; and dropped from the storage (unread) where an earlier version kept them
    IDBFS.getLocalSet = (mount, callback) => localSet(mount, (error, set) => callback(error, set && only(set)));
    let loading = true;
    IDBFS.getRemoteSet = (mount, callback) =>
      remoteSet(mount, (error, set) => callback(error, set && loading ? only(set) : set));
    addRunDependency('doorsight-data');
    try {
      FS.syncfs(true, (error) => {
        loading = false;
        if (error) withoutStorage('the browser storage cannot be read (' + error + ')');
        removeRunDependency('doorsight-data');
      });
    } catch (e) {
      loading = false;
      withoutStorage('the browser storage cannot be opened (' + e + ')');
      removeRunDependency('doorsight-data');
    }
  });
  window.addEventListener('pagehide', persist);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });

  // The hook: ready resolves with the milliseconds from navigation to the first frame drawn.
  let firstFrame;
  const hook = {
    frames: 0,
    firstFrameMs: null,
    appStartMs: null,
    stopped: false,
    ready: new Promise((resolve) => (firstFrame = resolve)),
    // resolves true once everything written so far is in the browser storage
    persist: () => new Promise((resolve) => {
      waiters.push(resolve);
      persist();
    }),
  };
  window.doorsight = hook;

  // The browser's back (a phone's back gesture) is the app's back key, Escape. Entries of our own
  // are kept in the history ahead of the page, each back press goes back one and presses the key.
  // Browsers skip entries made without a user's gesture, so the stock is filled up at each touch,
  // click or key; the page itself is left only once the app has quit.
  const kBackEntries = 16;
  let position = 0; // of our entries, the one the history stands at
  let escapeDown = false;
  function fillBackEntries() {
    if (hook.stopped) return;
    for (; position < kBackEntries; ++position) history.pushState({doorsightBack: position + 1}, '');
  }
  function pressEscape(type) {
    window.dispatchEvent(new KeyboardEvent(type, {key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true}));
  }
  for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, fillBackEntries, true);
  window.addEventListener('popstate', (event) => {
    const now = (event.state && event.state.doorsightBack) || 0;
    const back = now < position;
    position = now;
    if (!back || hook.stopped) return;
    pressEscape('keydown');
    escapeDown = true; // up again once one frame has seen it
  });

  // The device's orientation turns the simulated phone, so the room is looked around by turning
  // the phone. Browsers that ask the user first do so at the first touch.
  function orientationListener(event) {
    if (event.alpha === null && event.beta === null) return;
    if (Module._doorsightDeviceOrientation)
      Module._doorsightDeviceOrientation(event.alpha || 0, event.beta || 0, event.gamma || 0);
  }
  function listenToOrientation() {
    window.addEventListener('deviceorientation', orientationListener);
  }
  if (typeof DeviceOrientationEvent !== 'undefined' && typeof DeviceOrientationEvent.requestPermission === 'function') {
    const ask = () => {
      window.removeEventListener('pointerdown', ask, true);
      DeviceOrientationEvent.requestPermission()
        .then((answer) => answer === 'granted' && listenToOrientation())
        .catch((e) => console.warn('doorsight: no device orientation: ' + e));
    };
    window.addEventListener('pointerdown', ask, true);
  } else {
    listenToOrientation();
  }

  // Photos of the user's room: "Kies een foto" opens the page's file chooser, and a picture
  // dropped on the page goes the same way. Its bytes are written into the app's file system and the
  // path handed to the app, which reads and checks them as any file. At most a byte over the app's
  // limit is copied, so a huge file is refused without filling the memory, and only the last few
  // handed files are kept (the app takes each within a frame while the room shows).
  const kMaxPhotoBytes = 64 * 1024 * 1024 + 1;
  const kHandedKept = 4;
  let handedCount = 0;
  function handFiles(files) {
    for (const file of files) {
      file.slice(0, kMaxPhotoBytes).arrayBuffer().then((bytes) => {
        const folder = '/tmp/handed/' + (++handedCount);
        FS.mkdirTree(folder);
        const path = folder + '/' + (file.name.replace(/\//g, '_') || 'foto');
        FS.writeFile(path, new Uint8Array(bytes));
        const gone = '/tmp/handed/' + (handedCount - kHandedKept);
        if (handedCount > kHandedKept && FS.analyzePath(gone).exists) {
          for (const name of FS.readdir(gone)) if (name !== '.' && name !== '..') FS.unlink(gone + '/' + name);
          FS.rmdir(gone);
        }
        Module._doorsightFileHanded(handedCount); // the app finds the file in the numbered folder
      }).catch((e) => console.warn('doorsight: cannot read ' + file.name + ': ' + e));
    }
  }
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = 'image/jpeg,image/png';
  chooser.id = 'photoChooser';
  chooser.hidden = true;
  chooser.addEventListener('change', () => {
    handFiles(Array.from(chooser.files || []));
    chooser.value = ''; // the same file chosen again is a new choice
  });
  document.addEventListener('DOMContentLoaded', () => document.body.appendChild(chooser));
  if (document.body) document.body.appendChild(chooser);
  Module.doorsightChooseFile = () => chooser.click();
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer) handFiles(Array.from(event.dataTransfer.files || []));
  });

  Module.onRuntimeInitialized = () => (hook.appStartMs = Math.round(performance.now()));
  Module.doorsightFrameDrawn = () => {
    hook.frames += 1;
    if (escapeDown) {
      escapeDown = false;
      pressEscape('keyup');
    }
    if (hook.frames !== 1) return;
    hook.firstFrameMs = Math.round(performance.now());
    console.log('doorsight: first frame after ' + hook.firstFrameMs + ' ms (' +
                (hook.firstFrameMs - hook.appStartMs) + ' ms after the app started)');
    const loading = document.getElementById('loading');
    if (loading) loading.remove();
    firstFrame(hook.firstFrameMs);
  };
  Module.doorsightStopped = () => {
    hook.stopped = true;
    console.log('doorsight: the app has quit');
    const stopped = document.getElementById('stopped');
    if (stopped) stopped.hidden = false;
    persist();
    // the entries of our own go, so that the next back leaves the page
    if (position > 0) history.go(-position);
  };
})();

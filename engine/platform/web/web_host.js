// The page's side of the web host (an emscripten JS library): the canvas the frames go to, the
// history's back step, and `window.sprinkle`, where the page shows tests what the host did.
var StageWeb = {
  $stageWeb: {
    context: null,
    ended: false,
    // The page may have made the hook already; its lists are kept.
    hook: function() {
      var s = window['sprinkle'] = window['sprinkle'] || {};
      s['ads'] = s['ads'] || [];
      s['frames'] = s['frames'] || 0;
      s['timing'] = s['timing'] || {'frames': 0, 'stepMs': 0, 'presentMs': 0};
      return s;
    },
    tell: function(name) {
      document.dispatchEvent(new Event(name));
    },
  },

  // SDL's Web Audio backend calls autoResumeAudioContext (the context starts at the first touch, key or
  // click, as browsers require) and dynCall, which only come along as some function's dependencies.
  stage_web_set_title__deps: ['$stageWeb', '$autoResumeAudioContext', '$dynCall'],
  stage_web_set_title: function(title) {
    document.title = UTF8ToString(title);
    stageWeb.hook();
  },

  // One frame of premultiplied-over-black RGBA bytes; frameStart and drawEnd are performance.now()
  // readings from the start of the frame's step and the end of its drawing.
  stage_web_present__deps: ['$stageWeb'],
  stage_web_present: function(pixels, width, height, frameStart, drawEnd) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      stageWeb.context = null;
    }
    if (!stageWeb.context) stageWeb.context = canvas.getContext('2d', {'alpha': false});
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    stageWeb.context.putImageData(new ImageData(bytes, width, height), 0, 0);
    var s = stageWeb.hook(), now = performance.now(), timing = s['timing'];
    timing['frames']++;
    timing['stepMs'] += drawEnd - frameStart;
    timing['presentMs'] += now - drawEnd;
    if (++s['frames'] === 1) {
      s['firstFrameAt'] = now;
      stageWeb.tell('sprinkle-first-frame');
    }
  },

  // The browser's back step becomes the back key. A guard entry is pushed on the first gesture (the
  // browser skips entries pushed without one) and again after each back step, until the app ends;
  // then the page lets the back step leave.
  stage_web_watch_history__deps: ['$stageWeb', '$dynCall'],
  stage_web_watch_history: function(back, host) {
    var guarded = false;
    var guard = function() {
      if (guarded || stageWeb.ended) return;
      history.pushState({'sprinkle': true}, '');
      guarded = true;
    };
    ['mousedown', 'touchstart', 'keydown'].forEach(function(name) {
      document.addEventListener(name, guard, true);
    });
    stageWeb.unguard = function() {
      if (!guarded) return;
      guarded = false;
      history.back();
    };
    window.addEventListener('popstate', function() {
      if (!guarded || stageWeb.ended) return;
      guarded = false;
      guard();
      dynCall('vi', back, [host]);
    });
  },

  stage_web_ad__deps: ['$stageWeb'],
  stage_web_ad: function(method, hasArg, arg) {
    var name = UTF8ToString(method);
    stageWeb.hook()['ads'].push({'method': name, 'arg': hasArg ? arg : null});
    console.log('ad: ' + name + '(' + (hasArg ? arg : '') + ')');
  },

  stage_web_ended__deps: ['$stageWeb'],
  stage_web_ended: function() {
    stageWeb.ended = true;
    if (stageWeb.unguard) stageWeb.unguard();
    stageWeb.hook()['ended'] = true;
    stageWeb.tell('sprinkle-ended');
  },
};

mergeInto(LibraryManager.library, StageWeb);

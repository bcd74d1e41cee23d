// The browser's half of the input back end: the device's orientation as tilt (device_tilt_web.cpp),
// with the permission some browsers (iOS Safari) grant only from a tap, and on a phone fullscreen in
// landscape from the first tap. Keys, the mouse, touches and gamepads reach the game through SDL.
Module.browserInput = (function () {
  var FULL_LOCK_DEGREES = 30;
  var orientation = null;  // the latest { beta, gamma } in degrees
  function listen() {
    window.addEventListener('deviceorientation', function (e) {
      if (e.beta === null || e.gamma === null) return;
      orientation = { beta: e.beta, gamma: e.gamma };
    });
  }
  var askFirst = typeof DeviceOrientationEvent !== 'undefined' && typeof DeviceOrientationEvent.requestPermission === 'function';
  if (!askFirst) listen();
  var touchScreen = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var tapped = false;
  function firstTap() {
    if (tapped) return;
    tapped = true;
    if (askFirst)
      DeviceOrientationEvent.requestPermission().then(function (answer) {
        if (answer === 'granted') listen();
        else console.warn('tarvolt: the device orientation was refused; tilt steering needs it');
      }).catch(function (e) { console.warn('tarvolt: no device orientation: ' + e); });
    // A phone plays in fullscreen and landscape where the browser allows it.
    var root = document.documentElement;
    if (touchScreen && root.requestFullscreen && !document.fullscreenElement)
      root.requestFullscreen().then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
  }
  window.addEventListener('touchend', firstTap, true);
  window.addEventListener('pointerup', function (e) { if (e.pointerType !== 'mouse') firstTap(); }, true);
  return {
    // The steering of the phone held like a wheel, -1..1; NaN before any orientation event.
    steer: function () {
      if (!orientation) return NaN;
      var angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
      // In landscape the wheel's roll is the portrait frame's front-back tilt (beta), its sign by
      // which side is up; upright it is the left-right tilt (gamma).
      var degrees = angle === 90 ? orientation.beta : angle === 270 || angle === -90 ? -orientation.beta : orientation.gamma;
      return Math.max(-1, Math.min(1, degrees / FULL_LOCK_DEGREES));
    }
  };
})();

// For tests: where a scene object is ({ position, forward, right }, world space) and where a UI
// object is drawn ([left, top, right, bottom] in the page's pixels); null for none.
Module.tarvoltPlacement = function (name) {
  var at = Module.ccall('tarvolt_placement', 'number', ['string'], [name]);
  if (!at) return null;
  var v = Array.from(HEAPF32.subarray(at >> 2, (at >> 2) + 9));
  return { position: v.slice(0, 3), forward: v.slice(3, 6), right: v.slice(6, 9) };
};
Module.tarvoltUiBox = function (path) {
  var at = Module.ccall('tarvolt_ui_box', 'number', ['string'], [path]);
  return at ? Array.from(HEAPF32.subarray(at >> 2, (at >> 2) + 4)) : null;
};

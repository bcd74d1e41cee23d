// The browser's half of the input back end (sdl_input_web.cpp): the device's orientation as tilt,
// with the permission some browsers ask for on a tap, and fullscreen on a phone's first touch.
Module.browserInput = { tilt: null, permissionAsked: false };

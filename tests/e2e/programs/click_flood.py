#!/usr/bin/env python3
"""Clicks the left button COUNT times through XTest, as fast as the X server
takes the requests, and returns once the server has handled them all.

  click_flood.py COUNT
"""
import ctypes
import sys

x = ctypes.cdll.LoadLibrary('libX11.so.6')
xtest = ctypes.cdll.LoadLibrary('libXtst.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
d = x.XOpenDisplay(None)
if not d: sys.exit('cannot open the display')
for i in range(int(sys.argv[1])):
    xtest.XTestFakeButtonEvent(d, 1, 1, 0)
    xtest.XTestFakeButtonEvent(d, 1, 0, 0)
    if i % 100 == 99: x.XFlush(d)
x.XSync(d, 0)
x.XCloseDisplay(d)

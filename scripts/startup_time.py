#!/usr/bin/env python3
"""Start-up time of the game to its loading screen, in an X server.

Starts GAME_DIR/zorblatt in a scratch copy of the game directory (with the
default configuration) and polls the X server until a window named "Zorblatt"
shows a pixel that is not black; prints the median of the runs in ms.

  startup_time.py GAME_DIR [RUNS]      (DISPLAY must name a running X server)
"""
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DEFAULT_CFG = bytes.fromhex(
    '02' + '00' * 33 + '010103' + '00' * 30 + '48504b4d36111f1e200f1725242630' + '3040')

x = ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x.XFree.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XGetPixel.restype = ctypes.c_ulong
x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x.XDestroyImage.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XSetErrorHandler.argtypes = [ctypes.c_void_p]


class Attributes(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                ('rest', ctypes.c_long * 32)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


def game_windows(d, root):
    parent, rootret = ctypes.c_ulong(), ctypes.c_ulong()
    children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(d, root, ctypes.byref(rootret), ctypes.byref(parent), ctypes.byref(children),
                        ctypes.byref(n)):
        return []
    found = []
    for i in range(n.value):
        w = children[i]
        name = ctypes.c_char_p()
        if x.XFetchName(d, w, ctypes.byref(name)) and name.value:
            if name.value == b'Zorblatt':
                found.append(w)
            x.XFree(name)
        found.extend(game_windows(d, w))
    if children:
        x.XFree(children)
    return found


def shows_picture(d, w):
    a = Attributes()
    if not x.XGetWindowAttributes(d, w, ctypes.byref(a)) or a.width < 8 or a.height < 8:
        return False
    image = x.XGetImage(d, w, 0, 0, a.width, a.height, 0xFFFFFF, 2)  # ZPixmap
    if not image:
        return False
    try:
        for j in range(1, 16):
            for i in range(1, 16):
                if x.XGetPixel(image, a.width * i // 16, a.height * j // 16) & 0xFFFFFF:
                    return True
        return False
    finally:
        x.XDestroyImage(image)


def one_run(game, d, root):
    work = tempfile.mkdtemp(prefix='zorb-startup.')
    try:
        for sub in ('DATA', 'LEVELS', 'SOUNDS'):
            shutil.copytree(os.path.join(game, sub), os.path.join(work, sub))
        shutil.copy2(os.path.join(game, 'zorblatt'), work)
        with open(os.path.join(work, 'ZORBLATT.CFG'), 'wb') as f:
            f.write(DEFAULT_CFG)
        env = dict(os.environ, SDL_AUDIODRIVER='dummy', SDL_VIDEODRIVER='x11')
        began = time.monotonic()
        prog = subprocess.Popen(['./zorblatt'], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            while time.monotonic() - began < 20:
                if prog.poll() is not None:
                    sys.exit('startup_time: the game ended before showing its window')
                for w in game_windows(d, root):
                    if shows_picture(d, w):
                        return (time.monotonic() - began) * 1000.0
                time.sleep(0.002)
            sys.exit('startup_time: no picture within 20 s')
        finally:
            prog.kill()
            prog.wait()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    game = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit('startup_time: cannot open the display')
    x.XSetErrorHandler(ctypes.cast(ERRORS, ctypes.c_void_p))  # windows may vanish while we look
    root = x.XDefaultRootWindow(d)
    times = [one_run(game, d, root) for _ in range(runs)]
    print('%.1f' % statistics.median(times))


if __name__ == '__main__':
    main()

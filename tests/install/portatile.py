#!/usr/bin/env python3
"""Drives the program of a portable folder on an X server: the login, a new diary, opening it and
saving a sheet, checking the files it writes. Run by portatile.sh inside the mount namespace
that hides the system's Qt and fonts.

    portatile.py --cartella <program folder> --display :N --lavoro <dir> --login <pictures>
                 [--solo-login]

With --solo-login pictures of the login window are taken (<picture>-0.png, -1.png...) and the
program closed; otherwise the login window must match one of them to the pixel.

Exit status 0 when every step passed, 1 with the failed step named otherwise.
"""

import argparse
import os
import signal
import subprocess
import sys
import time

WAIT = 20    # seconds for a window to come or go
LIMIT = 150  # seconds for the whole run

LOGIN = r"^ Pesalibro - "
AVVIO = r"^ Pesalibro$"
CREA = r"^ Pesalibro - Creazione nuovo diario$"
APRI = r"^ Pesalibro - Apertura diario$"
DIARIO = r"^ Pesalibro - Gestione diario$"
BOX = r"^Pesalibro$"

# Control places in the centred panels of the windows (x, y, width, height).
PANEL_AVVIO = (995, 692)
PANEL_DIARIO = (994, 692)
btnCrea = (50, 530, 395, 53)
btnApri_avvio = (534, 530, 395, 53)
imgEsci = (960, 662, 17, 18)
btnApplica = (706, 602, 258, 45)
lstFiles = (34, 224, 926, 298)
btnApri = (686, 602, 258, 45)
txtPaziente = (92, 158, 304, 22)
txtPeso = (116, 232, 140, 26)
cmdSalva = (64, 26, 37, 39)
cmdEsci = (934, 26, 37, 39)

DIARIO_NOME = "Prova chiavetta"
RECORD = 2180


class Fallito(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Fallito(message)


class Schermo:
    def __init__(self, display, program):
        self.env = dict(os.environ, DISPLAY=display)
        self.program = program

    def xdotool(self, *args, check_rc=True):
        r = subprocess.run(("xdotool",) + tuple(str(a) for a in args), env=self.env, capture_output=True,
                           text=True, timeout=30)
        if check_rc and r.returncode != 0:
            raise Fallito("xdotool %s: %s" % (" ".join(map(str, args)), r.stderr.strip()))
        return r.stdout

    def visibili(self, caption):
        out = self.xdotool("search", "--onlyvisible", "--name", caption, check_rc=False)
        return [w for w in out.split() if w]

    def attendi(self, caption, what, exclude=()):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            check(self.program.poll() is None, "the program ended while waiting for " + what)
            found = [w for w in self.visibili(caption) if w not in exclude]
            if found:
                time.sleep(0.4)  # let it paint
                return found[-1]
            time.sleep(0.1)
        raise Fallito("%s did not appear within %d s" % (what, WAIT))

    def attendi_chiusura(self, window, what):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            if window not in self.visibili("."):
                return
            time.sleep(0.1)
        raise Fallito("%s did not close within %d s" % (what, WAIT))

    def origine(self, window, panel):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        g = dict(line.split("=", 1) for line in out.split())
        return (int(g["X"]) + (int(g["WIDTH"]) - panel[0]) // 2,
                int(g["Y"]) + (int(g["HEIGHT"]) - panel[1]) // 2)

    def clicca(self, origin, place, at=None):
        dx, dy = at if at else (place[2] // 2, place[3] // 2)
        self.xdotool("mousemove", "--sync", origin[0] + place[0] + dx, origin[1] + place[1] + dy)
        time.sleep(0.1)
        self.xdotool("click", 1)
        time.sleep(0.25)

    def scrivi(self, text):
        self.xdotool("type", "--delay", 30, "--", text)
        time.sleep(0.15)

    def tasti(self, *keys):
        self.xdotool("key", "--delay", 60, *keys)
        time.sleep(0.25)

    def foto(self, window, path):
        self.xdotool("mousemove", "--sync", 1, 1)
        time.sleep(0.5)
        subprocess.run(("import", "-window", window, path), env=self.env, check=True, timeout=30)

    def rispondi(self, what):
        box = self.attendi(BOX, "the message box " + what)
        self.xdotool("windowfocus", "--sync", box, check_rc=False)
        self.tasti("Return")
        self.attendi_chiusura(box, "the message box " + what)


def pixel_diversi(a, b):
    r = subprocess.run(("compare", "-metric", "AE", a, b, "null:"), capture_output=True, text=True, timeout=30)
    try:
        return int(float(r.stderr.split()[0]))
    except (IndexError, ValueError):
        raise Fallito("compare could not compare %s with %s: %s" % (a, b, r.stderr.strip()))


# A few pictures of the login window, in case one is taken while the window is still settling. The
# text cursor does not blink: the program runs with its window description on (PESALIBRO_GEOMETRIA),
# which holds the cursor still, so no picture depends on the moment it was taken.
FOTO = 3


def foto_login(s, login, base):
    paths = []
    for i in range(FOTO):
        paths.append("%s-%d.png" % (base, i))
        s.foto(login, paths[-1])
        time.sleep(0.3)
    return paths


def giro(s, cartella, lavoro, riferimento, solo_login):
    login = s.attendi(LOGIN, "the login window")
    if solo_login:
        foto_login(s, login, riferimento)
        s.program.kill()
        return
    # With the system's fonts hidden the window must be drawn as with them, to the pixel.
    nostre = foto_login(s, login, os.path.join(lavoro, "login-nascosti"))
    diversi = min(pixel_diversi(a, "%s-%d.png" % (riferimento, i)) for a in nostre for i in range(FOTO))
    check(diversi == 0, "with the system's fonts hidden the login window differs in %d pixels" % diversi)
    s.xdotool("windowfocus", "--sync", login, check_rc=False)
    s.scrivi("parcheggiatore")
    s.tasti("Return")
    avvio = s.attendi(AVVIO, "the start screen")
    s.attendi_chiusura(login, "the login window")
    print("logged in", flush=True)

    s.clicca(s.origine(avvio, PANEL_AVVIO), btnCrea)
    crea = s.attendi(CREA, "the create-diary window")
    s.xdotool("windowfocus", "--sync", crea, check_rc=False)
    s.scrivi(DIARIO_NOME)
    s.clicca(s.origine(crea, PANEL_AVVIO), btnApplica)
    s.rispondi("diario creato")
    s.attendi_chiusura(crea, "the create-diary window")
    dia = os.path.join(cartella, DIARIO_NOME + ".dia")
    check(os.path.isfile(dia) and os.path.getsize(dia) == 0, "no new empty diary file " + dia)
    print("diary created", flush=True)

    avvio = s.attendi(AVVIO, "the start screen after creating the diary")
    s.clicca(s.origine(avvio, PANEL_AVVIO), btnApri_avvio)
    apri = s.attendi(APRI, "the open-diary window")
    o = s.origine(apri, PANEL_AVVIO)
    s.clicca(o, lstFiles, at=(120, 12))
    s.clicca(o, btnApri)
    diario = s.attendi(DIARIO, "the diary editor")
    print("diary opened", flush=True)

    od = s.origine(diario, PANEL_DIARIO)
    for campo, testo in ((txtPaziente, "Rossi Mario"), (txtPeso, "80,5")):
        s.clicca(od, campo, at=(campo[2] - 4, campo[3] // 2))
        s.xdotool("key", "--delay", 10, "--repeat", 20, "BackSpace")
        s.scrivi(testo)
    s.clicca(od, cmdSalva)
    s.rispondi("scheda inserita")
    check(os.path.getsize(dia) == RECORD, "the diary holds %d bytes after saving one sheet, not %d"
          % (os.path.getsize(dia), RECORD))
    with open(dia, "rb") as f:
        record = f.read()
    check(b"Rossi Mario" in record and b"80,5" in record, "the saved sheet does not hold what was typed")
    print("sheet saved", flush=True)

    s.clicca(od, cmdEsci)
    avvio = s.attendi(AVVIO, "the start screen after closing the editor")
    s.clicca(s.origine(avvio, PANEL_AVVIO), imgEsci)
    s.program.wait(timeout=WAIT)
    check(s.program.returncode == 0, "the program ended with status %d" % s.program.returncode)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cartella", required=True)
    parser.add_argument("--display", required=True)
    parser.add_argument("--lavoro", required=True)
    parser.add_argument("--login", required=True)
    parser.add_argument("--solo-login", action="store_true")
    args = parser.parse_args()

    home = os.path.join(args.lavoro, "home")
    runtime = os.path.join(args.lavoro, "runtime")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "XDG_", "LD_", "FONTCONFIG", "ASAN", "UBSAN"))}
    env.update(DISPLAY=args.display, QT_QPA_PLATFORM="xcb", HOME=home, XDG_RUNTIME_DIR=runtime,
               LC_ALL="C.UTF-8", CUPS_SERVER=os.path.join(args.lavoro, "nessun-cups.sock"),
               PESALIBRO_GEOMETRIA=os.path.join(args.lavoro, "finestre.json"))
    log_path = os.path.join(args.lavoro, "programma.log")
    program = None

    def scaduto(signum, frame):
        raise Fallito("the run took longer than %d s" % LIMIT)

    signal.signal(signal.SIGALRM, scaduto)
    signal.alarm(LIMIT)
    try:
        with open(log_path, "w") as log:
            program = subprocess.Popen((os.path.join(args.cartella, "pesalibro"),), cwd=args.lavoro, env=env,
                                       stdout=log, stderr=subprocess.STDOUT)
            giro(Schermo(args.display, program), args.cartella, args.lavoro, args.login, args.solo_login)
        signal.alarm(0)
        if not args.solo_login:
            print("PASSED: the portable program ran from its own folder")
        return 0
    except (Fallito, subprocess.TimeoutExpired, OSError) as e:
        signal.alarm(0)
        print("FAILED: %s" % e)
        text = open(log_path, errors="replace").read().strip() if os.path.isfile(log_path) else ""
        if text:
            print("program output:\n" + text[-4000:])
        return 1
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())

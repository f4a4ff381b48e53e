#!/usr/bin/env python3
"""Screenshots of every window of the installed program, as a user sees them on a real X display.

The build is installed into a temporary program folder, filled with sample diaries
(tools/diario_esempio), and started on an X server of its own (Xvfb, no window manager) at the
screen size asked for. The windows are opened one after the other with xdotool and each is saved
as a PNG picture: the maximised windows as the whole screen, the others as the window alone.

    schermate.py --build <build dir> --size 1920x1080 --out docs/1920x1080

Needs Xvfb, xdotool and ImageMagick's import (scripts/install-deps.sh installs them).
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 20  # seconds for a window to come or go

AVVIO = r"^ Pesalibro$"
LOGIN = r"^ Pesalibro - Accesso"
CREA = r"^ Pesalibro - Creazione nuovo diario$"
APRI = r"^ Pesalibro - Apertura diario$"
DIARIO = r"^ Pesalibro - Gestione diario$"
BOX = r"^Pesalibro$"

# The panels of the maximised windows, centred in them: (width, height).
PANEL_AVVIO = (995, 692)
PANEL_DIARIO = (994, 692)

# The windows opened on demand: caption, client size, panel size (centred) and where to click to
# close them, in panel places (x, y, w, h), or in window places when marked "window".
DIALOGHI = {
    "info": (r"^ Informazioni su Pesalibro$", (473, 579), None, ("window", 15 + 280, 15 + 504, 161, 41)),
    "splash": (r"^ Pesalibro - ", (661, 467), (642, 448), (473, 402, 160, 34)),
    "guida": (r"^ Guida all'utilizzo del software$", (670, 572), (642, 540), (472, 490, 161, 38)),
    "calendario": (r"^ Importazione data$", (253, 294), (230, 266), (12, 224, 96, 28)),
    "riepilogo": (r"^ Trova schede in archivio$", (862, 560), (833, 529), (8, 488, 150, 30)),
    "andamento": (r"^ Andamento del peso$", (980, 680), (964, 664), (8, 628, 150, 30)),
    "stampadiario": (r"^ Stampa diario Pesalibro$", (980, 640), (946, 602), (10, 560, 150, 30)),
    "stampascheda": (r"^ Stampa scheda$", (362, 287), (362, 287), (18, 243, 137, 28)),
    "esporta": (r"^ Esporta diario alimentare in Microsoft Excel$", (862, 560), (837, 533), (766, 15, 40, 50)),
    "versioni": (r"^ Pesalibro - Versioni precedenti$", (760, 540), (730, 510), (8, 472, 150, 30)),
    "imc": (r"^ Calcolo Indice di Massa Corporea \(I\.M\.C\.\)$", (730, 638), None, ("window", 511, 590, 204, 30)),
}


class Fallito(Exception):
    pass


class Schermo:
    def __init__(self, display, out):
        self.env = dict(os.environ, DISPLAY=display)
        self.out = out

    def xdotool(self, *args, check=True):
        r = subprocess.run(("xdotool",) + tuple(str(a) for a in args), env=self.env, capture_output=True,
                           text=True, timeout=30)
        if check and r.returncode != 0:
            raise Fallito("xdotool %s: %s" % (" ".join(map(str, args)), r.stderr.strip()))
        return r.stdout

    def visibili(self, caption):
        out = self.xdotool("search", "--onlyvisible", "--name", caption, check=False)
        return [w for w in out.split() if w]

    def attendi(self, caption, exclude=()):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            found = [w for w in self.visibili(caption) if w not in exclude]
            if found:
                time.sleep(0.4)  # let it paint
                return found[-1]
            time.sleep(0.1)
        raise Fallito("no window %r within %d s" % (caption, WAIT))

    def attendi_chiusura(self, window):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            r = subprocess.run(("xdotool", "getwindowname", window), env=self.env, capture_output=True)
            if r.returncode != 0 or window not in self.visibili("."):
                return
            time.sleep(0.1)
        raise Fallito("window %s did not close" % window)

    def geometria(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        g = dict(line.split("=", 1) for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def origine(self, window, panel):
        x, y, w, h = self.geometria(window)
        if panel is None:
            return x, y
        return x + (w - panel[0]) // 2, y + (h - panel[1]) // 2

    def clicca(self, origin, place):
        x, y = origin[0] + place[0] + place[2] // 2, origin[1] + place[1] + place[3] // 2
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.1)
        self.xdotool("click", 1)
        time.sleep(0.3)

    def tasti(self, *keys):
        self.xdotool("key", "--delay", 60, *keys)

    def scrivi(self, text):
        self.xdotool("type", "--delay", 30, "--", text)

    def foto(self, name, window="root"):
        # The pointer goes out of the way, so no hover state shows.
        self.xdotool("mousemove", "--sync", 1, 1)
        time.sleep(0.5)
        path = os.path.join(self.out, name + ".png")
        subprocess.run(("import", "-window", window, path), env=self.env, check=True, timeout=60)
        print("  " + path)


def dialogo(s, name, open_click, before=None):
    """Opens a window on demand, photographs it and closes it by its own button."""
    caption, client, panel, close = DIALOGHI[name]
    open_click()
    w = s.attendi(caption)
    if before:
        before(w)
    s.foto(name, w)
    if close[0] == "window":
        s.clicca(s.origine(w, None), close[1:])
    else:
        s.clicca(s.origine(w, panel), close)
    s.attendi_chiusura(w)


def giro(s):
    login = s.attendi(LOGIN)
    s.foto("login", login)
    s.xdotool("windowfocus", "--sync", login, check=False)
    s.scrivi("parcheggiatore")
    s.tasti("Return")

    avvio = s.attendi(AVVIO)
    s.foto("avvio")
    o = s.origine(avvio, PANEL_AVVIO)
    dialogo(s, "info", lambda: s.clicca(o, (14, 14, 30, 30)))
    dialogo(s, "splash", lambda: s.clicca(o, (16, 660, 23, 22)))

    def pdf(w):
        # The link hands Guida.pdf to the desktop; whatever the desktop does, the window stays.
        s.clicca(s.origine(w, (642, 540)), (44, 500, 200, 20))
        if w not in s.visibili("."):
            raise Fallito("the help window closed on the PDF link")

    dialogo(s, "guida", lambda: s.clicca(o, (952, 16, 29, 28)), before=pdf)

    s.clicca(o, (50, 530, 395, 53))  # btnCrea
    crea = s.attendi(CREA)
    s.scrivi("Dieta di Mario")
    s.foto("crea")
    s.clicca(s.origine(crea, PANEL_AVVIO), (440, 602, 258, 45))  # btnAnnulla
    s.attendi_chiusura(crea)

    avvio = s.attendi(AVVIO)
    s.clicca(s.origine(avvio, PANEL_AVVIO), (534, 530, 395, 53))  # btnApri
    apri = s.attendi(APRI)
    oa = s.origine(apri, PANEL_AVVIO)
    s.clicca(oa, (34, 224, 300, 16))  # the first diary, then the next one down
    s.tasti("Down")
    s.foto("apri")
    dialogo(s, "versioni", lambda: s.clicca(oa, (736, 158, 200, 44)))  # btnVersioni: the sample diary has copies
    s.clicca(oa, (686, 602, 258, 45))  # btnApri

    diario = s.attendi(DIARIO)
    od = s.origine(diario, PANEL_DIARIO)
    s.foto("editor-nuova-scheda")
    s.clicca(od, (722, 26, 37, 39))  # cmdUltimo
    s.foto("editor")
    dialogo(s, "calendario", lambda: s.clicca(od, (598, 158, 22, 22)))

    def grafico(w):
        dialogo(s, "andamento", lambda: s.clicca(s.origine(w, (833, 529)), (342, 488, 150, 30)))

    dialogo(s, "riepilogo", lambda: s.clicca(od, (104, 26, 37, 39)), before=grafico)
    dialogo(s, "stampadiario", lambda: s.clicca(od, (329, 28, 148, 32)))
    dialogo(s, "stampascheda", lambda: s.clicca(od, (161, 28, 148, 32)))
    dialogo(s, "esporta", lambda: s.clicca(od, (780, 26, 37, 39)))

    def calcola(w):
        s.clicca(s.origine(w, None), (15 + 16, 15 + 456, 280, 30))  # btnDonna

    dialogo(s, "imc", lambda: s.clicca(od, (835, 26, 37, 39)), before=calcola)

    s.clicca(od, (934, 26, 37, 39))  # cmdEsci
    avvio = s.attendi(AVVIO)
    s.clicca(s.origine(avvio, PANEL_AVVIO), (960, 662, 17, 18))  # imgEsci


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--size", default="1280x800")
    parser.add_argument("--out", required=True)
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            sys.exit("schermate.py needs %s (scripts/install-deps.sh installs it)" % tool)
    os.makedirs(args.out, exist_ok=True)
    out = os.path.abspath(args.out)

    with tempfile.TemporaryDirectory(prefix="pesalibro-schermate-") as work:
        folder = os.path.join(work, "Pesalibro")
        subprocess.run((args.cmake, "--install", args.build, "--prefix", folder), check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run((os.path.join(args.build, "tools", "diario_esempio", "diario_esempio"), folder), check=True)

        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(("Xvfb", "-displayfd", str(write_fd), "-screen", "0", args.size + "x24",
                                 "-nolisten", "tcp", "-noreset"), pass_fds=(write_fd,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = ":" + f.readline().strip()
        program = None
        try:
            home = os.path.join(work, "home")
            runtime = os.path.join(work, "runtime")
            os.makedirs(home)
            os.makedirs(runtime, mode=0o700)
            env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_"))}
            env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home, XDG_RUNTIME_DIR=runtime,
                       LC_ALL="C.UTF-8", QT_LOGGING_RULES="*.debug=false")
            program = subprocess.Popen((os.path.join(folder, "pesalibro"),), cwd=work, env=env)
            giro(Schermo(display, out))
            program.wait(timeout=WAIT)
        except Fallito as e:
            sys.exit("schermate.py: %s" % e)
        finally:
            if program and program.poll() is None:
                program.send_signal(signal.SIGTERM)
                program.wait(timeout=10)
            xvfb.terminate()
            xvfb.wait(timeout=10)


if __name__ == "__main__":
    main()

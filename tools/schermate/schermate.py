#!/usr/bin/env python3
"""Screenshots of every window of the installed program, as a user sees them on a real X display.

The build is installed into a temporary program folder, filled with sample diaries
(tools/diario_esempio), and started on an X server of its own (Xvfb, no window manager) at the
screen size asked for. The windows are opened one after the other through the end-to-end driver
(tests/e2e/driver.py), which clicks the controls where the program says they are and waits until
each window is fully drawn; each is saved as a PNG picture: the maximised windows as the whole
screen, the others as the window alone.

    schermate.py --build <build dir> --size 1920x1080 --out docs/1920x1080

Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh installs them).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import driver  # noqa: E402

AVVIO = r"^ Pesalibro$"
LOGIN = r"^ Pesalibro - Accesso"
CREA = r"^ Pesalibro - Creazione nuovo diario$"
APRI = r"^ Pesalibro - Apertura diario$"
DIARIO = r"^ Pesalibro - Gestione diario$"

# The windows opened on demand: their caption and the control that closes them.
DIALOGHI = {
    "info": (r"^ Informazioni su Pesalibro$", "btnChiudi"),
    "splash": (r"^ Pesalibro - ", "btnChiudi"),
    "guida": (r"^ Guida all'utilizzo del software$", "btnChiudi"),
    "calendario": (r"^ Importazione data$", "btnAnnulla"),
    "riepilogo": (r"^ Trova schede in archivio$", "btnChiudi"),
    "andamento": (r"^ Andamento del peso$", "btnChiudi"),
    "stampadiario": (r"^ Stampa diario Pesalibro$", "btnChiudi"),
    "stampascheda": (r"^ Stampa scheda$", "btnAnnulla"),
    "versioni": (r"^ Pesalibro - Versioni precedenti$", "btnChiudi"),
    "panoramica": (r"^ Panoramica dei diari$", "btnChiudi"),
    "esporta": (r"^ Esporta diario alimentare in Microsoft Excel$", "cmdEsci"),
    "imc": (r"^ Calcolo Indice di Massa Corporea \(I\.M\.C\.\)$", "btnChiudi"),
}


class Giro:
    def __init__(self, ui, out):
        self.ui = ui
        self.out = out

    def foto(self, name, window, whole_screen=False):
        path = self.ui.photo(os.path.join(self.out, name + ".png"), window, whole_screen)
        print("  " + path)

    def dialogo(self, name, opener, control, before=None):
        """Opens a window on demand, photographs it and closes it by its own button."""
        caption, close = DIALOGHI[name]
        self.ui.click(opener, control)
        w = self.ui.wait_window(caption)
        if before:
            before(w)
        self.foto(name, w)
        self.ui.click(w, close)
        self.ui.wait_gone(w)

    def giro(self):
        ui = self.ui
        login = ui.wait_window(LOGIN)
        self.foto("login", login)
        ui.activate(login)
        ui.type("parcheggiatore")
        ui.key("Return")

        avvio = ui.wait_window(AVVIO)
        ui.wait_gone(login)
        self.foto("avvio", avvio, whole_screen=True)
        self.dialogo("info", avvio, "imgInfo")
        self.dialogo("splash", avvio, "imgCopyright")

        def pdf(w):
            # The link hands Guida.pdf to the desktop; whatever the desktop does, the window stays.
            ui.click(w, "lnkWeb")
            driver.check(ui.window(w.id) is not None, "the help window closed on the PDF link")

        self.dialogo("guida", avvio, "imgGuida", before=pdf)

        ui.click(avvio, "btnCrea")
        crea = ui.wait_window(CREA)
        ui.type("Dieta di Mario")
        ui.wait_text(crea, "txtFile", "Dieta di Mario")
        self.foto("crea", crea, whole_screen=True)
        ui.click(crea, "btnAnnulla")
        ui.wait_gone(crea)

        avvio = ui.wait_window(AVVIO)
        ui.click(avvio, "btnApri")
        apri = ui.wait_window(APRI)
        ui.click(apri, "lstFiles", at=(150, 8))  # the first diary, then the next one down
        ui.wait_control(apri, "lstFiles", lambda c: c["riga"] == 0, "the first diary to be chosen")
        ui.key("Down")
        ui.wait_control(apri, "lstFiles", lambda c: c["riga"] == 1, "the second diary to be chosen")
        self.foto("apri", apri, whole_screen=True)
        self.dialogo("versioni", apri, "btnVersioni")  # the sample diary has copies
        self.dialogo("panoramica", apri, "btnPanoramica")
        ui.click(apri, "btnApri")

        diario = ui.wait_window(DIARIO)
        ui.wait_gone(apri)
        self.foto("editor-nuova-scheda", diario, whole_screen=True)
        nuova = ui.window_now(diario).texts()
        ui.click(diario, "cmdUltimo")
        ui.wait(lambda: ui.window_now(diario).texts() != nuova, "the last sheet in the editor")
        self.foto("editor", diario, whole_screen=True)
        self.dialogo("calendario", diario, "impDataNasc")

        def grafico(w):
            self.dialogo("andamento", w, "btnGrafico")

        self.dialogo("riepilogo", diario, "cmdTrova", before=grafico)
        self.dialogo("stampadiario", diario, "cmdStampaDiario")
        self.dialogo("stampascheda", diario, "cmdStampaScheda")
        self.dialogo("esporta", diario, "cmdExcel")

        def calcola(w):
            ui.click(w, "btnDonna")
            ui.wait_control(w, "txtImc", lambda c: c["testo"], "the index to be computed")

        self.dialogo("imc", diario, "cmdIMC", before=calcola)

        ui.click(diario, "cmdEsci")
        avvio = ui.wait_window(AVVIO)
        ui.click(avvio, "imgEsci")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--size", default="1280x800")
    parser.add_argument("--out", required=True)
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if not shutil.which(tool):
            sys.exit("schermate.py needs %s (scripts/install-deps.sh installs it)" % tool)
    os.makedirs(args.out, exist_ok=True)
    out = os.path.abspath(args.out)

    procs = driver.Processes()
    with tempfile.TemporaryDirectory(prefix="pesalibro-schermate-") as work:
        try:
            folder = os.path.join(work, "Pesalibro")
            exe = driver.install(args.cmake, args.build, folder)
            subprocess.run((os.path.join(args.build, "tools", "diario_esempio", "diario_esempio"), folder),
                           check=True)
            display = driver.start_xvfb(procs, args.size)
            ui = driver.Driver.start(procs, exe, display, work)
            Giro(ui, out).giro()
            driver.check(ui.program.wait(timeout=driver.WAIT) == 0, "the program did not end cleanly")
        except (driver.Failed, subprocess.SubprocessError) as e:
            sys.exit("schermate.py: %s" % e)
        finally:
            procs.stop_all()


if __name__ == "__main__":
    main()

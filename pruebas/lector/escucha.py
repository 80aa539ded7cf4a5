#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
"""What a blind technician hears: Orca reads TQX, driven by keys alone.

    escucha.py PROGRAMA [--registro ARCHIVO]

PROGRAMA is TQX's window on a pseudo-terminal of its own (tqx-lector). It
runs in a desktop session of its own, in Spanish: an X server, a window
manager, a D-Bus session and its accessibility bus, a speech server whose
only voice writes text, and Orca. Each step of pasos.py is pressed at a
person's pace, and what Orca said in answer is held against what the step
must say, and must not. Exits 77, saying why, when this machine has no
Orca or cannot give it a session of its own.
"""

import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# The steps are read from the source tree, which the run leaves as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pasos  # noqa: E402

NECESARIOS = ["orca", "speech-dispatcher", "Xvfb", "metacity", "dbus-daemon", "localedef", "unshare"]
# Orca refuses to start while another Orca of this user runs, and must never
# meet one it did not start: the run has a process namespace of its own.
DENTRO = "TQX_LECTOR_DENTRO"
# How long Orca's log stays quiet once it has said what a step must say:
# then Orca has answered all of it.
CALMA = 1.5
# What a step may take on a busy machine before it is a failure.
LIMITE = 30


def omitir(motivo):
    print(f"OMITIDA: {motivo}")
    sys.exit(77)


def a_un_espacio_propio():
    if os.environ.get(DENTRO):
        return
    faltan = [programa for programa in NECESARIOS if not shutil.which(programa)]
    if faltan:
        omitir("faltan " + ", ".join(faltan) + " para oír a Orca")
    try:
        import Xlib  # noqa: F401
    except ImportError:
        omitir("falta python3-xlib para pulsar las teclas")
    orden = ["unshare", "--pid", "--fork", "--mount-proc", "--propagation", "unchanged"]
    if os.geteuid() != 0:
        orden[1:1] = ["--user", "--map-root-user"]
    prueba = subprocess.run(orden + ["true"], capture_output=True)
    if prueba.returncode != 0:
        omitir("no se puede dar a Orca un espacio de procesos propio: "
               + prueba.stderr.decode(errors="replace").strip())
    os.environ[DENTRO] = "1"
    os.execvp(orden[0], orden + [sys.executable] + sys.argv)


class Registro:
    """Orca's debug log, read from a pseudo-terminal line by line: to a file
    it is buffered, and the end of what a step said would be lost."""

    def __init__(self, copia):
        self.maestro, esclavo = pty.openpty()
        self.ruta = os.ttyname(esclavo)
        self._esclavo = esclavo
        self._lineas = []
        self._ultima = time.monotonic()
        self._cerrojo = threading.Condition()
        self._copia = copia
        self._hilo = threading.Thread(target=self._leer)
        self._hilo.start()

    def _leer(self):
        resto = b""
        while True:
            try:
                datos = os.read(self.maestro, 65536)
            except OSError:
                break
            if not datos:
                break
            resto += datos
            *completas, resto = resto.split(b"\n")
            with self._cerrojo:
                for linea in completas:
                    texto = linea.decode(errors="replace").rstrip("\r")
                    self._lineas.append(texto)
                    if self._copia:
                        self._copia.write(texto + "\n")
                self._ultima = time.monotonic()
                self._cerrojo.notify_all()

    def marca(self):
        with self._cerrojo:
            return len(self._lineas)

    def dichos(self, desde):
        with self._cerrojo:
            lineas = self._lineas[desde:]
        return [m.group(1) for m in map(pasos.DICHO.search, lineas) if m]

    def esperar(self, condicion, limite=LIMITE):
        """Waits until condicion(lines) holds; then until the log has been
        quiet for CALMA seconds, so that the step's whole answer is in."""
        fin = time.monotonic() + limite
        with self._cerrojo:
            while not condicion(self._lineas):
                resta = fin - time.monotonic()
                if resta <= 0:
                    return False
                self._cerrojo.wait(resta)
            while True:
                calma = self._ultima + CALMA - time.monotonic()
                if calma <= 0:
                    return True
                self._cerrojo.wait(calma)

    def cerrar(self):
        os.close(self._esclavo)
        os.close(self.maestro)
        self._hilo.join()


class Sesion:
    """The desktop session: every process it starts, stopped at its end."""

    def __init__(self, carpeta):
        self.carpeta = carpeta
        self.procesos = []
        self.entorno = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.crear("casa"),
            "XDG_RUNTIME_DIR": self.crear("ejecucion", 0o700),
            "XDG_CONFIG_HOME": self.crear("casa/.config"),
            "XDG_DATA_HOME": self.crear("casa/.local/share"),
            "XDG_CACHE_HOME": self.crear("casa/.cache"),
            "TMPDIR": self.crear("tmp"),
            "GSETTINGS_BACKEND": "memory",
        }

    def crear(self, nombre, modo=0o755):
        ruta = os.path.join(self.carpeta, nombre)
        os.makedirs(ruta, mode=modo, exist_ok=True)
        os.chmod(ruta, modo)
        return ruta

    def lanzar(self, orden, salida=None, **otros):
        archivo = open(os.path.join(self.carpeta, (salida or os.path.basename(orden[0])) + ".txt"), "ab")
        proceso = subprocess.Popen(orden, env=self.entorno, stdout=archivo, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, **otros)
        archivo.close()
        self.procesos.append(proceso)
        return proceso

    def terminar(self):
        for proceso in reversed(self.procesos):
            if proceso.poll() is None:
                proceso.terminate()
                try:
                    proceso.wait(10)
                except subprocess.TimeoutExpired:
                    proceso.kill()
                    proceso.wait()


def espanol(sesion):
    """es_ES.UTF-8 built into the run's own folder, for Orca and TQX alike;
    the system's locales are left as they are."""
    carpeta = sesion.crear("locale")
    hecho = subprocess.run(["localedef", "-i", "es_ES", "-f", "UTF-8", os.path.join(carpeta, "es_ES.UTF-8")],
                           capture_output=True)
    if not os.path.isdir(os.path.join(carpeta, "es_ES.UTF-8")):
        omitir("localedef no armó es_ES.UTF-8 (falta el paquete locales): "
               + hecho.stderr.decode(errors="replace").strip())
    sesion.entorno.update(LOCPATH=carpeta, LANG="es_ES.UTF-8", LANGUAGE="es_ES:es", LC_ALL="es_ES.UTF-8")


def pantalla(sesion):
    leer, escribir = os.pipe()
    sesion.lanzar(["Xvfb", "-displayfd", str(escribir), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                  pass_fds=(escribir,))
    os.close(escribir)
    numero = b""
    while not numero.endswith(b"\n"):
        listos, _, _ = select.select([leer], [], [], LIMITE)
        trozo = os.read(leer, 16) if listos else b""
        if not trozo:
            raise RuntimeError("Xvfb no dijo su número de pantalla")
        numero += trozo
    os.close(leer)
    sesion.entorno["DISPLAY"] = ":" + numero.decode().strip()


def bus(sesion):
    direccion = "unix:path=" + os.path.join(sesion.carpeta, "bus")
    leer, escribir = os.pipe()
    sesion.lanzar(["dbus-daemon", "--session", "--nofork", "--address", direccion,
                   "--print-address=" + str(escribir)], pass_fds=(escribir,))
    os.close(escribir)
    with os.fdopen(leer) as dicho:
        if not dicho.readline():
            raise RuntimeError("dbus-daemon no arrancó")
    sesion.entorno["DBUS_SESSION_BUS_ADDRESS"] = direccion


def voz(sesion):
    """A speech server of the session's own, whose one voice writes each
    message as a line of text. Orca starts none of its own."""
    configuracion = sesion.crear("voz")
    dichos = os.path.join(sesion.carpeta, "voz.txt")
    with open(os.path.join(configuracion, "speechd.conf"), "w") as archivo:
        archivo.write('AddModule "texto" "sd_generic" "texto.conf"\n'
                      'DefaultModule texto\nDefaultLanguage "es"\nAudioOutputMethod "libao"\n')
    with open(os.path.join(configuracion, "texto.conf"), "w") as archivo:
        archivo.write("GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >>" + dichos + '"\n'
                      'AddVoice "es" "MALE1" "es"\nGenericLanguage "es" "spanish" "utf-8"\n')
    zocalo = os.path.join(sesion.carpeta, "voz.sock")
    sesion.lanzar(["speech-dispatcher", "--run-single", "--config-dir", configuracion,
                   "--communication-method", "unix_socket", "--socket-path", zocalo, "--timeout", "0",
                   "--log-dir", configuracion])
    sesion.entorno.update(SPEECHD_ADDRESS="unix_socket:" + zocalo, SPEECHD_CMD="false")


def teclas(nombre):
    from Xlib import XK, X, display
    from Xlib.ext import xtest

    servidor = display.Display(nombre)

    def codigo(nombre):
        return servidor.keysym_to_keycode(XK.string_to_keysym(nombre))

    def pulsar(combinacion):
        # Each key held about as long as a person holds it: sent all at
        # once, a menu opened and closed again at once.
        nombres = combinacion.split("+")
        for nombre in nombres:
            xtest.fake_input(servidor, X.KeyPress, codigo(nombre))
            servidor.sync()
            time.sleep(0.08)
        for nombre in reversed(nombres):
            xtest.fake_input(servidor, X.KeyRelease, codigo(nombre))
            servidor.sync()
            time.sleep(0.08)

    return pulsar


def version_de_orca():
    """Orca's major version, the first of «orca --version»: «43.1» (Orca 43),
    «Orca version 48.1, AT-SPI2 version: 2.56.2» (Orca 48)."""
    salida = subprocess.run(["orca", "--version"], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"(\d+)\.\d+", salida).group(1))


def main():
    a_un_espacio_propio()
    programa = os.path.abspath(sys.argv[1])
    copia = None
    if "--registro" in sys.argv:
        copia = open(sys.argv[sys.argv.index("--registro") + 1], "w", buffering=1)
    carpeta = tempfile.mkdtemp(prefix="tqx-lector-")
    sesion = Sesion(carpeta)
    registro = None
    fallas = []
    lista_de_pasos = pasos.pasos(version_de_orca())
    try:
        espanol(sesion)
        pantalla(sesion)
        bus(sesion)
        sesion.lanzar(["metacity", "--sm-disable", "--no-composite"])
        voz(sesion)
        registro = Registro(copia)
        sesion.lanzar(["orca", "-u", sesion.crear("orca"), "--debug-file", registro.ruta])
        if not registro.esperar(lambda lineas: any(pasos.LISTO.search(linea) for linea in lineas)):
            raise RuntimeError("Orca no arrancó")
        pulsar = teclas(sesion.entorno["DISPLAY"])
        desde = registro.marca()
        # The step «cortar» pulls the device out: the window's program
        # closes its end of the line once this file exists.
        corte = os.path.join(sesion.carpeta, "corte")
        sesion.entorno["TQX_LECTOR_CORTE"] = corte
        # «parar» and «seguir» stop the device's reading and let it read again.
        parada = os.path.join(sesion.carpeta, "parada")
        sesion.entorno["TQX_LECTOR_PARADA"] = parada
        sesion.lanzar([programa], salida="tqx")
        for paso in lista_de_pasos:
            if paso.teclas:
                desde = registro.marca()
                for combinacion in paso.teclas:
                    if combinacion == pasos.CORTAR:
                        open(corte, "w").close()
                    elif combinacion == pasos.PARAR:
                        open(parada, "w").close()
                    elif combinacion == pasos.SEGUIR:
                        os.remove(parada)
                    else:
                        pulsar(combinacion)
            listo = registro.esperar(lambda lineas: paso.completo(registro.dichos(desde)))
            dichos = registro.dichos(desde)
            print(f"== {paso.nombre}: {' '.join(paso.teclas) or '(al abrir)'}")
            for dicho in dichos:
                print(f"   «{dicho}»")
            faltas = paso.faltas(dichos)
            if not listo and not faltas:
                faltas = [f"Orca no dijo todo en {LIMITE} s"]
            for falta in faltas:
                print(f"   FALTA: {falta}")
                fallas.append(f"{paso.nombre}: {falta}")
    finally:
        sesion.terminar()
        if registro:
            registro.cerrar()
        if copia:
            copia.close()
        if not fallas:
            shutil.rmtree(carpeta, ignore_errors=True)
        else:
            print(f"La sesión quedó en {carpeta}")
    if fallas:
        print(f"{len(fallas)} pasos no dijeron lo que deben:")
        for falla in fallas:
            print("  " + falla)
        return 1
    print(f"Orca dijo lo que debe en los {len(lista_de_pasos)} pasos")
    return 0


if __name__ == "__main__":
    sys.exit(main())

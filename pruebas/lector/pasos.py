# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
"""What a blind technician must hear from TQX, key by key.

Written from the README («Con el teclado») and from what a person who
cannot see the window needs: each control said once, by its name, its kind
and its value, with a Spanish word where nothing is chosen; the command
that «Enviar» will send, before it is sent; the whole «Acerca» box.

Each step is the keys a person presses, held at a person's pace, and then:
  debe   texts each said exactly once in the step's answer, or a text and
         how many times;
  nunca  texts that must not be said in it.
Texts are compared without regard to case. Orca's echo of the key itself
is no part of the answer.
"""

import re

# One utterance of Orca's debug log; the echo of a key ends in a space.
DICHO = re.compile(r"SPEECH OUTPUT: '(.*?[^ ])'(?: voice=\w+)? ?\[?\{")
# Orca 43 and Orca 48 as their event loop starts.
LISTO = re.compile(r"ORCA: Starting (registry|Atspi main event loop)")

# Not keys: the device goes away, as an adapter pulled out; it stops
# reading, as a printer out of paper, and reads again.
CORTAR = "cortar"
PARAR = "parar"
SEGUIR = "seguir"

# Said when nothing is chosen in a list.
SIN_ELEGIR = "sin elegir"
# Words that mean a screen reader read a selection, or fell back to English.
SELECCION = ["seleccionado", "Selección eliminada"]
INGLES = ["combo box", "push button", "radio button", "selected", "menu item"]


class Paso:
    def __init__(self, nombre, teclas=(), debe=(), nunca=()):
        self.nombre = nombre
        self.teclas = list(teclas)
        self.debe = list(debe)
        self.nunca = list(nunca) + INGLES

    @staticmethod
    def esperadas(texto):
        return texto if isinstance(texto, tuple) else (texto, 1)

    @staticmethod
    def veces(texto, dichos):
        # A text is a word or words of what was said, or a pattern.
        if isinstance(texto, str):
            texto = re.compile(r"(?<![^\s.,:;])" + re.escape(texto) + r"(?![^\s.,:;])", re.IGNORECASE)
        return sum(len(texto.findall(dicho)) for dicho in dichos)

    def completo(self, dichos):
        return all(self.veces(texto, dichos) >= n for texto, n in map(self.esperadas, self.debe))

    def faltas(self, dichos):
        faltas = []
        for texto, n in map(self.esperadas, self.debe):
            veces = self.veces(texto, dichos)
            if veces != n:
                faltas.append(f"«{getattr(texto, 'pattern', texto)}» se dijo {veces} veces, no {n}")
        for texto in self.nunca:
            if self.veces(texto, dichos):
                faltas.append(f"se dijo «{texto}»")
        return faltas


# Orca 43 (Debian 12, with Qt 6.4) takes a list's value from the text of
# its edit box, which is the list's initial text until something is picked:
# the list's name is heard twice there, as its name and as its value. Orca
# 48 (Debian 13, with Qt 6.8) reads the value the list gives, «sin elegir».
def lista(orca, nombre, valor=None):
    if valor is None and orca < 48:
        return ["cuadro combinado", (nombre, 2)]
    return ["cuadro combinado", nombre, valor or SIN_ELEGIR]


def otra_linea(orca, vez):
    """Once the port is chosen: the line 1200 8N1 picked again, and the port
    opened. Orca 48 says nothing of these arrows once the port's list has
    been opened: it takes the list's edit box for unfocused (see the README),
    and is held to here as it stands."""
    dice = orca < 48
    return [
        Paso(f"velocidad {vez}", ["Tab"], lista(orca, "Velocidad"), SELECCION),
        Paso(f"elegir 1200 {vez}", ["Down"], ["1200"] if dice else [], SELECCION),
        Paso(f"bits de datos {vez}", ["Tab"], lista(orca, "Bits de datos"), SELECCION),
        Paso(f"elegir 8 bits {vez}", ["Down"] * 5, ["8"] if dice else [], SELECCION),
        Paso(f"paridad {vez}", ["Tab"], lista(orca, "Paridad"), SELECCION),
        Paso(f"elegir ninguna {vez}", ["Down"] * 3, ["Ninguno"] if dice else [], SELECCION),
        Paso(f"bits de parada {vez}", ["Tab"], lista(orca, "Bits de parada"), SELECCION),
        Paso(f"elegir 1 bit {vez}", ["Down"], ["1"] if dice else [], SELECCION),
        Paso(f"abrir el puerto {vez}", ["Tab", "space"], ["Comando"], ["Error"]),
    ]


def pasos(orca):
    """The steps, as this major version of Orca says them."""
    return [
        # The window opens with the focus on «Puerto», where nothing is chosen.
        Paso("al abrir", [], ["TQX", *lista(orca, "Puerto")], SELECCION),
        Paso("elegir el puerto 1", ["Down"], ["1"], SELECCION),
        Paso("velocidad", ["Tab"], lista(orca, "Velocidad"), SELECCION),
        # Opened with nothing chosen: the list and how many items, once.
        Paso("desplegar sin elegir", ["Alt_L+Down"], ["Lista con 11 elementos"], SELECCION),
        Paso("cerrar sin elegir", ["Escape"], lista(orca, "Velocidad"), SELECCION),
        Paso("elegir 9600", ["Down"] * 5, ["9600"], ["Texto no seleccionado"]),
        Paso("bits de datos", ["Tab"], lista(orca, "Bits de datos"), SELECCION),
        Paso("elegir 8 bits", ["Down"] * 5, ["8"], SELECCION),
        Paso("paridad", ["Tab"], lista(orca, "Paridad"), SELECCION),
        Paso("elegir ninguna", ["Down"] * 3, ["Ninguno"], SELECCION),
        Paso("bits de parada", ["Tab"], lista(orca, "Bits de parada"), SELECCION),
        Paso("elegir 1 bit", ["Down"], ["1"], SELECCION),
        # Back to a list that has a value: its value, once.
        Paso("volver a paridad", ["Shift_L+Tab"], lista(orca, "Paridad", "Ninguno"), SELECCION),
        Paso("ir a aceptar", ["Tab", "Tab"], ["Aceptar", "botón"], SELECCION),
        # The red label is empty: nothing is said of it.
        Paso("abrir el puerto", ["space"], ["Comando"], ["Error", "notificación", "ninguno"]),
        Paso("escribir 27 64", ["2", "7", "space", "6", "4"], []),
        Paso("al aceptar del comando", ["Tab"], ["Aceptar", "botón"]),
        # Back into the box: the whole command, its last figure too. Orca 43
        # then reads it again without its last character («27 6
        # seleccionado»), as it does any Qt 6.4 line edit's.
        Paso("volver al comando", ["Shift_L+Tab"], ["Comando", "27 64"], [] if orca < 48 else ["27 6"]),
        Paso("otra vez a aceptar", ["Tab"], ["Aceptar", "botón"]),
        # The red label: what it shows and the exact bytes, as soon as it changes.
        Paso("preparar el comando", ["space"], ["^[@", "1B 40"]),
        Paso("cancelar", ["Tab"], ["Cancelar"]),
        Paso("el formato", ["Tab"], ["Modo Comando", "Decimal"], ["Formatos"]),
        # «Enviar» says what it will send.
        Paso("ir a enviar", ["Tab"], ["Enviar botón", "^[@", "1B 40"]),
        Paso("enviar", ["space"], [], ["Error"]),
        Paso("volver al formato", ["Shift_L+Tab"], ["Modo Comando", "Decimal"], ["Formatos"]),
        # Each arrow says the format; Orca 48 says its group, the frame, too.
        Paso("a texto", ["Down"], ["Texto"], ["Modo Comando"] if orca < 48 else []),
        Paso("a decimal", ["Up"], ["Decimal"], ["Modo Comando"] if orca < 48 else []),
        # Menus by their item. Orca says no name for a Qt menu that opens from
        # its menu bar.
        Paso("menú test", ["Alt_L+t"], ["Probar Conexión"]),
        Paso("cerrar el menú", ["Escape"], []),
        Paso("menú ayuda", ["Alt_L+a"], ["Acerca de TQX"]),
        # The box read whole as it opens.
        Paso("acerca", ["Return"], ["Acerca", "TQX v. 101", "www.zarvel.com.ar", "Soporte Técnico"]),
        Paso("cerrar acerca", ["Escape"], []),
        # Back to the lists: the port, with nothing chosen.
        Paso("configuración", ["Alt_L+c"], lista(orca, "Puerto"), SELECCION),
        Paso("elegir el puerto 1 otra vez", ["Down"], ["1"], SELECCION),
        # The opened list says which number is chosen and its device.
        Paso("desplegar los puertos", ["Alt_L+Down"], ["1", re.compile(r"/dev/pts/\d+")]),
        # Enter on the item already chosen: Qt selects the edit box's text and
        # writes it again (QComboBoxPrivate::itemSelected), and Orca 43 says
        # the value a second time.
        Paso("cerrar los puertos", ["Return"], ["Puerto", ("1", 2) if orca < 48 else "1"]),
        # The port open again, and its device stops reading while the test
        # page goes out: «Configuración» shows how much is left, and
        # «Descartar» says what was dropped, never that all of it went.
        *otra_linea(orca, "otra vez"),
        Paso("el equipo deja de leer", [PARAR], []),
        # The page is 70 bytes, 1.8 s of time to empty at 1200 baud: twelve
        # of them give time enough to hear the box and press its button.
        Paso("la página de prueba doce veces", ["Alt_L+t", "Return"] * 12, [], ["Error"]),
        Paso("configuración con bytes pendientes", ["Alt_L+c"],
             ["Cerrando el puerto", re.compile(r"Enviando \d+ bytes pendientes"), "Descartar"],
             ["100 por ciento"]),
        Paso("descartar", ["space"], [re.compile(r"Se descartaron \d+ bytes")], ["100 por ciento"]),
        Paso("aceptar el descarte", ["space", SEGUIR], lista(orca, "Puerto"),
             ["Cancelar", "Modo Comando", "Formatos", "Decimal", "Enviar"]),
        # Once more, and its device pulled out: the box says so, and once it
        # closes the lists are back, and nothing of the command view, hidden
        # by then, is read.
        Paso("elegir el puerto 1 la tercera vez", ["Down"], ["1"] if orca < 48 else [], SELECCION),
        *otra_linea(orca, "la tercera vez"),
        Paso("se pierde la conexión", [CORTAR], ["Se perdió la conexión con el puerto 1"],
             ["Cancelar", "Modo Comando", "Formatos"]),
        Paso("aceptar el aviso", ["space"], lista(orca, "Puerto"),
             ["Cancelar", "Modo Comando", "Formatos", "Decimal", "Enviar"]),
    ]

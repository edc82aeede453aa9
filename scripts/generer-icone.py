#!/usr/bin/env python3
"""Dessine l'icône de Morvelle (32 × 32, PNG) : une page de calendrier et une flèche de décalage.

Bibliothèque standard seule ; le PNG produit est versionné, ce script sert à le refaire.
Usage : scripts/generer-icone.py [fichier.png]
"""
import struct
import sys
import zlib
from pathlib import Path

TAILLE = 32
TRANSPARENT = (0, 0, 0, 0)
PAGE = (250, 250, 247, 255)
BORD = (70, 78, 92, 255)
ENTETE = (196, 48, 43, 255)
ANNEAU = (60, 60, 66, 255)
CASE = (150, 158, 170, 255)
FLECHE = (31, 111, 190, 255)
FLECHE_BORD = (255, 255, 255, 255)


def rectangle(img, x0, y0, x1, y1, couleur):
    for y in range(max(0, y0), min(TAILLE, y1 + 1)):
        for x in range(max(0, x0), min(TAILLE, x1 + 1)):
            img[y][x] = couleur


def cadre(img, x0, y0, x1, y1, couleur):
    rectangle(img, x0, y0, x1, y0, couleur)
    rectangle(img, x0, y1, x1, y1, couleur)
    rectangle(img, x0, y0, x0, y1, couleur)
    rectangle(img, x1, y0, x1, y1, couleur)


def fleche(img, couleur, marge):
    """Flèche vers la droite en bas de la page : le décalage des dates."""
    rectangle(img, 12 - marge, 22 - marge, 23, 25 + marge, couleur)
    for i in range(7 + marge):
        rectangle(img, 23 + i, 17 + i - marge, 23 + i, 30 - i + marge, couleur)


def dessiner():
    img = [[TRANSPARENT] * TAILLE for _ in range(TAILLE)]
    rectangle(img, 2, 4, 26, 28, PAGE)
    rectangle(img, 2, 4, 26, 10, ENTETE)
    cadre(img, 2, 4, 26, 28, BORD)
    for x in (8, 19):
        rectangle(img, x, 2, x + 1, 6, ANNEAU)
    for ligne in range(2):
        for colonne in range(5):
            x = 5 + colonne * 4
            y = 13 + ligne * 4
            rectangle(img, x, y, x + 2, y + 2, CASE)
    fleche(img, FLECHE_BORD, 1)
    fleche(img, FLECHE, 0)
    return img


def png(img):
    brut = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in ligne) for ligne in img)

    def bloc(genre, donnees):
        corps = genre + donnees
        return struct.pack(">I", len(donnees)) + corps + struct.pack(">I", zlib.crc32(corps) & 0xFFFFFFFF)

    entete = struct.pack(">IIBBBBB", TAILLE, TAILLE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", entete) + bloc(b"IDAT", zlib.compress(brut, 9)) +
            bloc(b"IEND", b""))


if __name__ == "__main__":
    cible = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "interface/icones/morvelle.png"
    cible.write_bytes(png(dessiner()))

// Témoin : la même vue trouve bien les en-têtes des couches permises.
#include "moteur/dates/ConvertisseurDate.h"
#include "moteur/sql/Lexeur.h"
#include "moteur/texte/TamponLecture.h"

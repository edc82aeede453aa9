// Compilé comme le serait un fichier de moteur/sql : l'en-tête d'une couche plus haute ne doit
// pas s'y trouver.
#include "moteur/passes/Moteur.h"

// Textes du système montrés à l'utilisateur (UTF-8).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace morvelle::messages {

inline constexpr const char* analyseCreate = "Analyse des 'Create'";
inline constexpr const char* aucunChampDate = "Ce script ne contient pas de champ de type \"date\"...";
inline constexpr const char* finAnalyseScript = "Fin d'analyse du script";
inline constexpr const char* finAnalyseDates = "Fin d'analyse des dates";
inline constexpr const char* finTraitement = "Fin du traitement";
inline constexpr const char* traitementLigne = "Traitement ligne ";
inline constexpr const char* datesInvalides =
    "Mauvais format de date ou date invalide : des mises à jour n'ont pas été faites";
inline constexpr const char* formatDouteux = "Attention, le format date choisi n'est peut-être pas le bon";
inline constexpr const char* sortieEstLeDossierLu = "Le dossier de sortie est le dossier lu : choisir un autre dossier";
inline constexpr const char* sortieDansLeDossierLu =
    "Le dossier de sortie est dans le dossier lu : choisir un dossier ailleurs";
inline constexpr const char* sortieContientLeDossierLu =
    "Le dossier de sortie contient le dossier lu : choisir un autre dossier";
inline constexpr const char* sortieDossierEstUnFichier =
    "La sortie d'un dossier est un dossier : ce nom est celui d'un fichier";
inline constexpr const char* intervalleVide = "  -----------------";
inline constexpr const char* separateurIntervalle = "  -  ";
inline constexpr const char* traitementInterrompu = "Traitement interrompu";
inline constexpr const char* scriptModifie = "Le script a été modifié pendant sa lecture";
inline constexpr const char* cibleModifiee = "La cible a été modifiée pendant le traitement";
inline constexpr const char* sortieEstLeScript = "Le fichier de sortie est le script lu : choisir un autre nom";
inline constexpr const char* sortieEstLaCreation =
    "Le fichier de sortie est le script de création : choisir un autre nom";
inline constexpr const char* sortieSocketOuBloc =
    "Le fichier de sortie est une socket ou un périphérique bloc : choisir un autre nom";
inline constexpr const char* sortieLienProc =
    "Le fichier de sortie est un lien de /proc vers un fichier : nommer le fichier lui-même";

inline std::string TexteFenetreTropGrande(unsigned long long mio) {
  return "Fenêtre de compression trop grande (" + std::to_string(mio) + " Mio) : décompresser d'abord avec zstd --long";
}

// Dernière ligne de la liste des valeurs non converties d'un script tronqué.
inline constexpr const char* finAuMilieu = "(fin du script au milieu d'une instruction)";

// std::to_string comes before the addition because adding a long to a const char* would move the
// pointer instead of joining text.
inline std::string TexteTraitementLigne(long numLigne) { return traitementLigne + std::to_string(numLigne); }

// « Traitement ligne N — 43 % — reste 12 s » : la part lue quand la taille est connue (pas d'un
// tube), le temps qui reste une fois la lecture assez avancée pour l'estimer.
std::string TexteAvancement(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal,
                            std::chrono::milliseconds ecoule);

// « Fin du traitement : N dates décalées dans K champs »
std::string TexteFinTraitement(std::uint64_t nbDecalees, std::size_t nbChamps);
// « Table.colonne : N dates décalées, M valeurs non converties »
std::string TexteCompteChamp(const std::string& champ, std::uint64_t nbDecalees, std::uint64_t nbNonConverties);
// Seconde phrase du compte rendu quand des dates décalées sortaient du calendrier.
std::string TexteHorsCalendrier(std::uint64_t nbDates);
// « (K colonnes TIMESTAMP non comptées) », ajouté à la ligne d'état après la lecture.
std::string TexteHorodatagesNonComptes(std::size_t nbColonnes);

}  // namespace morvelle::messages

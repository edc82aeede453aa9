// morvelle-cli : analyse et mise à jour des dates d'un script SQL depuis un terminal.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

#include "cli/ListeIntervalles.h"
#include "cli/ObservateurConsole.h"
#include "cli/OptionsCommande.h"
#include "cli/SelectionChamps.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/passes/Interruption.h"
#include "moteur/passes/Moteur.h"
#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

enum CodeSortie { termine = 0, echecFichier = 1, mauvaiseUtilisation = 2, datesNonConverties = 3 };

void EcrireErreur(const std::string& texte) {
  std::fputs(texte.c_str(), stderr);
  std::fputc('\n', stderr);
}

// Une ligne par valeur restée telle quelle : où la trouver dans le script.
void EcrireNonConverties(const RapportPasse& rapport, const std::vector<std::string>& champs) {
  for (const std::string& ligne : rapport.LignesNonConverties(champs)) EcrireErreur(ligne);
}

int Executer(int argc, const char* const* argv) {
  OptionsCommande options = LireOptions(argc, argv);
  if (options.aide) {
    std::fputs(TexteAide(), stdout);
    return termine;
  }
  if (options.version) {
    std::fputs(TexteVersion(), stdout);
    return termine;
  }
  ObservateurConsole::InstallerSignaux();
  const bool progres = options.progres.value_or(isatty(fileno(stderr)) != 0);
  ObservateurConsole console(progres);
  Moteur moteur;
  ReglagesAnalyse analyse;
  analyse.horodatages = options.horodatages;

  if (!options.sortie) {
    moteur.AnalyserCreate(options.scriptCreation, analyse, options.dates, console);
    if (moteur.champs().empty()) {
      console.TerminerProgres();
      EcrireErreur(messages::aucunChampDate);
      return termine;
    }
    if (options.scriptInserts) moteur.ReleverDates(*options.scriptInserts, options.dates, console);
    console.TerminerProgres();
    EcrireIntervalles(moteur.champs(), moteur.intervalles(), stdout);
    if (std::fflush(stdout) != 0) throw ErreurFichier(errno, "-");
    if (!moteur.rapport().formatPlausible) EcrireErreur(messages::formatDouteux);
    return termine;
  }

  Selection selection;
  selection.tous = options.tous;
  RapportPasse rapport;
  if (!options.scriptInserts || *options.scriptInserts == options.scriptCreation) {
    // Un seul script : ses définitions et ses INSERT se lisent ensemble, en une lecture (un
    // tube ou l'entrée standard ne se lisent qu'une fois).
    selection.noms = options.champs;
    rapport = moteur.MettreAJourEnUneLecture(options.scriptCreation, *options.sortie, analyse, selection, options.dates,
                                             console, [&](const std::vector<std::string>& champs) {
                                               if (!champs.empty() && !options.tous)
                                                 SelectionnerChamps(champs, options.champs);
                                             });
  } else {
    moteur.AnalyserCreate(options.scriptCreation, analyse, options.dates, console, false);
    if (!moteur.champs().empty()) {
      if (!options.tous) selection.parIndice = SelectionnerChamps(moteur.champs(), options.champs);
      rapport = moteur.MettreAJour(*options.scriptInserts, *options.sortie, selection, options.dates, console);
    }
  }
  console.TerminerProgres();
  if (moteur.champs().empty()) {
    EcrireErreur(messages::aucunChampDate);
    return termine;
  }
  // Comme la fenêtre : une seule alerte, la plus grave.
  if (!rapport.datesValides) {
    EcrireErreur(messages::datesInvalides);
    EcrireNonConverties(rapport, moteur.champs());
    return datesNonConverties;
  }
  if (!rapport.formatPlausible) EcrireErreur(messages::formatDouteux);
  return termine;
}

}  // namespace

}  // namespace morvelle

int main(int argc, char** argv) {
  using namespace morvelle;
  // La console est détruite avant chaque message d'échec : la ligne d'avancement est close.
  try {
    return Executer(argc, argv);
  } catch (const ErreurUsage& e) {
    EcrireErreur(std::string("morvelle-cli : ") + e.what());
    EcrireErreur("Essayez « morvelle-cli --aide » pour plus d'informations.");
    return mauvaiseUtilisation;
  } catch (const Interruption&) {
    // La sortie est abandonnée : la cible reste telle qu'elle était, aucun fichier ne reste.
    EcrireErreur(messages::traitementInterrompu);
    return 128 + static_cast<int>(ObservateurConsole::SignalRecu());
  } catch (const ErreurFichier& e) {
    // Un signal qui interrompt une attente (l'ouverture d'un tube sans lecteur) est un arrêt.
    if (ObservateurConsole::SignalRecu() != 0) {
      EcrireErreur(messages::traitementInterrompu);
      return 128 + static_cast<int>(ObservateurConsole::SignalRecu());
    }
    EcrireErreur(e.what());
  } catch (const std::bad_alloc&) {
    EcrireErreur("Mémoire insuffisante.");
  } catch (const std::exception& e) {
    EcrireErreur(std::string("Erreur inattendue : ") + e.what());
  } catch (...) {
    EcrireErreur("Erreur inattendue.");
  }
  return echecFichier;
}

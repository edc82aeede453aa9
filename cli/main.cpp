// morvelle-cli : analyse et mise à jour des dates d'un script SQL depuis un terminal.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>

#include "analyse/ErreurFichier.h"
#include "analyse/Messages.h"
#include "cli/FenetreConsole.h"
#include "cli/ListeIntervalles.h"
#include "cli/OptionsCommande.h"
#include "cli/SelectionChamps.h"
#include "insertions/Moteur.h"

namespace morvelle {

namespace {

enum CodeSortie { termine = 0, echecFichier = 1, mauvaiseUtilisation = 2, datesNonConverties = 3 };

void EcrireErreur(const std::string& texte) {
  std::fputs(texte.c_str(), stderr);
  std::fputc('\n', stderr);
}

int Executer(int argc, const char* const* argv) {
  OptionsCommande options = LireOptions(argc, argv);
  if (options.aide) {
    std::fputs(TexteAide(), stdout);
    return termine;
  }
  bool progres = options.progres.value_or(isatty(fileno(stderr)) != 0);
  FenetreConsole console(options.param, options.nombre, progres);
  Moteur moteur(console);

  moteur.LierScript(options.scriptCreation);
  if (!moteur.AnalyserCreate()) {
    EcrireErreur(console.etat());
    return termine;
  }
  if (options.tous)
    console.ChoisirTous();
  else
    console.ChoisirChamps(SelectionnerChamps(moteur.catalogue(), options.champs));
  if (options.scriptInserts) moteur.LierScript(*options.scriptInserts);

  if (!options.sortie) {
    moteur.TraiterInserts(true);
    console.TerminerProgres();
    EcrireIntervalles(moteur.catalogue(), stdout);
    if (std::fflush(stdout) != 0) throw ErreurFichier(errno, "-");
    if (!moteur.formatPlausible()) EcrireErreur(messages::formatDouteux);
    return termine;
  }

  moteur.LierSortie(*options.sortie);
  moteur.TraiterInserts(false);
  console.TerminerProgres();
  // Comme la fenêtre : une seule alerte, la plus grave.
  if (!moteur.datesValides()) {
    EcrireErreur(messages::datesInvalides);
    return datesNonConverties;
  }
  if (!moteur.formatPlausible()) EcrireErreur(messages::formatDouteux);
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
  } catch (const ErreurFichier& e) {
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

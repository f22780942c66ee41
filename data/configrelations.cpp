/*
 * The Config relation manager owns a new ConfigTable and publishes itself as RelateConfig.
 */
#include "data/configrelations.h"

#include "data/configtable.h"
#include "data/dictionary.h"

ConfigRelations::ConfigRelations() : DictionaryRelations(std::make_unique<ConfigTable>(), RelateConfig) {}

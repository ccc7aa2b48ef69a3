/*
 * Registers seven resource sets by name; a further set in the library needs its own line here.
 */
#include "gui/common/Resources.h"

#include <QtGlobal>

void InitResources()
{
    Q_INIT_RESOURCE(tidewright);
    Q_INIT_RESOURCE(tree);
    Q_INIT_RESOURCE(htmleditor);
    Q_INIT_RESOURCE(articles);
    Q_INIT_RESOURCE(wizard);
    Q_INIT_RESOURCE(options);
    Q_INIT_RESOURCE(publish);
}

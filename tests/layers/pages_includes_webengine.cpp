// Must not compile: Qt WebEngine is private to gui/web.
#include <QWebEngineView>

// Must not compile: the core links no Qt.
#include <QObject>

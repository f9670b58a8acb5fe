import QtQuick
import Brevalo

// While the user information loads: a centred progress indicator and nothing else.
Item {
    CircularLoadingWidget {
        anchors.centerIn: parent
        width: 48
        height: 48
        visible: parent.visible
    }
}

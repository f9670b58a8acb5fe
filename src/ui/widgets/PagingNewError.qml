import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Brevalo

// The footer of a paged list whose next page failed: the whole footer asks again.
ItemDelegate {
    id: footer

    signal retry

    objectName: "pagingNewError"
    // Centred: the content is as wide as the text and the icon.
    leftPadding: Math.max(16, (footer.width - footer.contentItem.implicitWidth) / 2)
    rightPadding: 16
    topPadding: 16
    bottomPadding: 16
    focusPolicy: Qt.StrongFocus
    text: Texts.commonErrorRetry
    Accessible.name: Texts.commonErrorRetry
    onClicked: footer.retry()
    Keys.onReturnPressed: footer.retry()
    Keys.onEnterPressed: footer.retry()

    background: Rectangle {
        color: footer.down ? Theme.dividerColor : "transparent"
    }

    contentItem: Row {
        spacing: 4

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.commonErrorRetry
            color: Theme.body1.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body1.size
        }
        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            sourceSize.width: 16
            sourceSize.height: 16
            source: "qrc:/assets/graphics/icons/refresh.png"
            color: Theme.body1.color
        }
    }
}

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevalo

// Fills a paged list whose first page failed: what happened and a button that asks again.
Item {
    id: indicator

    // Asks the list for the failed page again.
    signal retry

    objectName: "pagingFirstError"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(460, parent.width - 32)
        spacing: 0

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Texts.commonError
            color: Theme.headline6.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline6.size
            font.weight: Theme.headline6.weight
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Texts.commonErrorDesc
            color: Theme.body1.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.body1.size
        }
        BlockButtonWidget {
            objectName: "pagingRetryButton"
            Layout.fillWidth: true
            Layout.topMargin: 48
            Layout.preferredHeight: 50
            text: Texts.tryAgain
            iconSource: "qrc:/assets/graphics/icons/refresh.png"
            fillColor: Theme.accentColor
            textColor: Theme.onFillColor
            fontSize: 16
            onClicked: indicator.retry()
        }
    }
}

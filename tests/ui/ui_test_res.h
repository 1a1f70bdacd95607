// Resources of the dialog base tests.
#pragma once

#define IDD_UI_TEST 4801
#define IDC_UI_NUMBER 4810
#define IDC_UI_THROW 4811
#define IDC_UI_FIRST 4812
#define IDC_UI_SECOND 4813

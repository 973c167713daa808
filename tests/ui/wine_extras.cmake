# Opening and closing the configuration window a hundred times: each close of an activated window
# waits up to 2 s under Wine without a window manager.
set_tests_properties(ConfigWindowInProcess.OpenedAndClosedAHundredTimesLeavesNothingBehind
    PROPERTIES TIMEOUT 420)

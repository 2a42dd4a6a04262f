#pragma once
// Reactive streams on the frame clock, in one include: disposables, streams and their operators,
// subjects, observable values and frame timers.
#include "engine/core/Disposable.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/ReactiveScheduler.h"
#include "engine/reactive/Stream.h"
#include "engine/reactive/Subject.h"
